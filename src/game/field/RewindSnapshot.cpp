/*
 * Copies the field into the flat list rewindField and later rebuilds the field from it. Saving
 * puts the launch point, ball count, score, gauge and ball type first, then a record for each
 * block and item; loading empties the block, item and ball containers and replays the records in
 * that order, choosing the action by the objectType text. A factory fills just the fields of its
 * own kind, so the others hold defaults. A save has to come before a load: with an empty list the
 * containers would be emptied and nothing rebuilt. Loading leaves the list as it is.
 */
#include "game/field/GameController.h"
#include "game/field/RewindData.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"
#include "game/items/ParticleShockItem.h"
#include "game/skills/SkillManager.h"
#include "game/ui/GaugeScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"

namespace game {

using profile::GameData;

RewindData RewindData::Block(BlockType t, int life, int x, int y, int bindCode,
                             bool toggleBreakable) {
  RewindData d;
  d.objectType = "Block";
  d.blockType = t;
  d.life = life;
  d.xPos = x;
  d.yPos = y;
  d.bindCode = bindCode;
  d.toggleBreakable = toggleBreakable;
  return d;
}

RewindData RewindData::Item(ItemType t, int x, int y, int bindCode) {
  RewindData d;
  d.objectType = "Item";
  d.itemType = t;
  d.xPos = x;
  d.yPos = y;
  d.bindCode = bindCode;
  return d;
}

// One float parameter serves four kinds: the text picks the field, and the three counts are cut to
// int while the launch point stays a float. A text matching none of them leaves all the numbers at
// 0.
RewindData RewindData::Number(const std::string& objectType, float number) {
  RewindData d;
  d.objectType = objectType;
  if (objectType == "MaxBall") d.maxBall = static_cast<int>(number);
  if (objectType == "CurPoint") d.nowPoint = static_cast<int>(number);
  if (objectType == "ShockGauge") d.shockGauge = static_cast<int>(number);
  if (objectType == "SpawnPos") d.spawnPos = number;
  return d;
}

RewindData RewindData::Ball(BallType t) {
  RewindData d;
  d.objectType = "BallType";
  d.ballType = t;
  return d;
}

// Starts from an empty list, so one snapshot is held at a time. A manager that does not exist
// yields 0 or the normal ball, which keeps the list's leading records the same in any world.
void GameController::SaveRewindField() {
  rewindField.clear();
  BallManager* bm = BallManager::instance();
  UIManager* ui = UIManager::instance();
  rewindField.push_back(RewindData::Number("SpawnPos", bm ? bm->nxtSpawnPos.x : 0));
  rewindField.push_back(RewindData::Number("MaxBall", static_cast<float>(bm ? bm->maxBall : 0)));
  rewindField.push_back(
      RewindData::Number("CurPoint", static_cast<float>(GameData::Instance().NowPoint)));
  rewindField.push_back(
      RewindData::Number("ShockGauge", static_cast<float>(ui ? ui->GetSpecialGauge() : 0)));
  rewindField.push_back(RewindData::Ball(bm ? bm->ballType : BallType::Normal));
  // Blocks and items are saved in child order, and the load creates them in list order, so their
  // order within each container survives the round trip.
  if (BlockManager* blocks = BlockManager::instance())
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (BlockScript* b = blocks->GetChildScript(i))
        rewindField.push_back(RewindData::Block(b->blockType, b->curLife, b->xPos, b->yPos,
                                                b->bindCode, b->toggleBreakable));
  if (ItemManager* items = ItemManager::instance())
    for (int i = 0; i < items->ChildCount(); ++i)
      if (ItemScript* it = items->GetChildScript(i))
        rewindField.push_back(RewindData::Item(it->itemType, it->xPos, it->yPos, it->bindCode));
}

void GameController::LoadRewindField() {
  BlockManager* blocks = BlockManager::instance();
  ItemManager* items = ItemManager::instance();
  BallManager* bm = BallManager::instance();
  for (engine::Component* c : std::initializer_list<engine::Component*>{blocks, items, bm}) {
    if (!c) continue;
    // Removed at once and from the back: the loop ends only because the child count falls with
    // each call, and the records replayed below must not meet the old children.
    engine::Node* n = c->GetNode();
    while (n->ChildCount() > 0) n->Child(n->ChildCount() - 1)->DestroyImmediate();
  }
  // Shock charges released by the undone volley go with it: the shock items they came from
  // are back on the field, and the gauge takes its value at firing time.
  for (int order : {ParticleManager::FIELD, ParticleManager::OVERLAY})
    if (ParticleManager* layer = ParticleManager::Layer(order))
      for (const auto& child : layer->GetNode()->Children())
        if (!child->IsDestroyed() && child->GetComponent<ParticleShockItem>()) child->Destroy();
  // The replay runs under PrepareGame, and the caller's phase comes back at the end. A return
  // added in between would leave the game in PrepareGame.
  Phase remembered = CurPhase;
  CurPhase = Phase::PrepareGame;
  for (const RewindData& r : rewindField) {
    if (r.objectType == "Item") {
      if (items) items->CreateItem(r.xPos, r.yPos, r.itemType, r.bindCode);
    } else if (r.objectType == "BallType") {
      if (bm) bm->ballType = r.ballType;
      if (r.ballType == BallType::Shock) SetShockBall(true);
    } else if (r.objectType == "CurPoint") {
      // The score is written before the board is told to update, so the board has the restored
      // number to show.
      GameData::Instance().NowPoint = r.nowPoint;
      if (GaugeScript* board = GaugeScript::instance()) board->UpdateScoreBoard();
    } else if (r.objectType == "SpawnPos") {
      if (bm) bm->SetNxtPosition(r.spawnPos);
    } else if (r.objectType == "ShockGauge") {
      // The value was read from the UI but goes back through the skill manager; the UI checks its
      // gauge only after that.
      if (SkillManager* sm = SkillManager::instance()) sm->SetSpecialGauge(r.shockGauge);
      if (UIManager* ui = UIManager::instance()) ui->CheckSpecialGauge();
    } else if (r.objectType == "MaxBall") {
      if (bm) {
        // SpawnPos precedes MaxBall in the list, so the launch point is already set when the balls
        // are made. With a saved count of 12, the maximum and the current count become 12 and 12
        // balls are created.
        bm->maxBall = r.maxBall;
        bm->SetCurBall(r.maxBall);
        bm->AddNxtBall(-999);
        bm->AddTmpBall(-999);
        bm->CreateBalls(r.maxBall);
      }
    } else if (r.objectType == "Block") {
      // CreateBlock takes no breakable state, so it is applied afterwards, together with the row.
      // A block that could not be created is passed over and the replay goes on.
      if (blocks)
        if (BlockScript* b = blocks->CreateBlock(r.life, r.xPos, r.yPos, r.blockType, r.bindCode))
          b->SetBreakable(r.toggleBreakable, r.yPos);
    }
  }
  // A step of zero cells, made after the loop so that the restored blocks are all there.
  if (blocks) blocks->MoveBlocks(0, 0, true);
  if (bm) bm->curIdx = 0;
  CurPhase = remembered;
  engine::log::Info("Field put back as the volley was fired");
}

}  // namespace game
