/*
 * Runs the turn as a state machine on CurPhase, with Update passing each frame to the tick of the
 * current phase. BuildField lays out the stage and ends in WaitForBlock; TickWaitForBlock waits
 * there until the field is at rest, then opens WaitForShoot. Touch or keys lead through
 * PrepareShoot to Fire, and TickWaitForGroup closes the volley and returns to WaitForBlock. The
 * aim lives in lastGuideAngle, which touch, keys and RandomShot write and Fire reads, so it has to
 * be set before Fire is called. Field managers are looked up where they are needed and may be
 * null, in which case their step is skipped.
 */
#include "game/field/GameController.h"

#include "game/field/ClearScript.h"
#include "game/field/FieldTouch.h"

#include <algorithm>
#include <cmath>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/Notice.h"
#include "app/TermText.h"
#include "audio/SFXManager.h"
#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/scene/SceneManager.h"
#include "game/field/BallManager.h"
#include "game/field/BallScript.h"
#include "game/field/BlockManager.h"
#include "game/field/Define.h"
#include "game/field/GuideScript.h"
#include "game/field/StageFile.h"
#include "game/field/TurnHooks.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"
#include "game/skills/SkillManager.h"
#include "game/ui/GaugeScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "util/StringHelper.h"

namespace game {
using profile::GameData;

// The world's scale is separate from the timeScale member, so code that resets the speed sets both
// together.
void GameController::SetEngineTimeScale(float s) {
  if (engine::World* w = GetWorld()) w->SetTimeScale(s);
}

// Either child may be absent from the scene, which is why the uses below test the handle first.
void GameController::OnCreate() {
  SceneInstance::OnCreate();
  ballParticle.Reset(GetNode()->Find("BallParticle"));
  if (engine::Node* g = GetNode()->Find("Guide")) guide.Reset(g->GetComponent<GuideScript>());
}

// Builds once only, even if the node is disabled and enabled again. The flag is set before
// BuildField, so a build that leaves early for another scene also counts as done.
void GameController::OnEnable() {
  if (built_) return;
  built_ = true;
  BuildField();
}

// Scales to tenths, rounds, and scales back: 47.25 becomes 472.5, the half goes to the even 472,
// and the result is 47.2.
float GameController::RoundAngle(float degrees) {
  return static_cast<float>(engine::RoundHalfEven(degrees * 10.0) * 0.1);
}

// Both points are taken in scene coordinates. 0 degrees points right, 90 straight up, and a touch
// below the launcher gives a negative angle.
float GameController::AimAngle(engine::Vec2 screenPos) const {
  engine::World* w = GetWorld();
  engine::Vec2 touch = w->GetCamera().ScreenToScene(screenPos);
  engine::Vec2 from = GetNode()->ScenePosition().xy();
  engine::Vec2 d = touch - from;
  float deg = std::atan2(d.y, d.x) * 57.29578f;
  return RoundAngle(deg);
}

// The lower half plane is split at -90 so that each side goes to its nearer limit: -120 gives 175,
// -30 gives 5, 178 gives 175, and 60 stays 60. Both 180 and -180 mean straight left, hence the two
// ranges in the first test.
float GameController::ClampAngle(float c) {
  if ((c > 175 && c <= 180) || (c >= -180 && c <= -90)) return 175;
  if (c > -90 && c <= 5) return 5;
  return c;
}

void GameController::BuildField() {
  GameData& gd = GameData::Instance();
  BlockManager* blocks = BlockManager::instance();
  ItemManager* items = ItemManager::instance();
  BallManager* balls = BallManager::instance();

  // The Maker scene plays the layout its managers already hold: no stage file is read, no child is
  // removed and no random draw is made.
  if (app::Indicator::SceneNameIs("Maker")) {
    if (blocks) blocks->MoveBlocks(0, 0, true);
    if (items) items->MoveItems(0, 0, true);
    CurPhase = Phase::WaitForBlock;
    if (balls) balls->PrepareBalls();
    if (SkillManager* sm = SkillManager::instance()) sm->SetSpecialGauge(0);
    if (UIManager* ui = UIManager::instance()) ui->ChangeUIType(UIType::Skill);
    if (ClearScript* cs = ClearScript::instance()) cs->Reset();
    waitTime = DEFAULT_WAIT_TIME;
    timeScale = 1;
    SetEngineTimeScale(1);
    return;
  }
  if (gd.NowStage == 0) {
    app::Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
    return;
  }
  // MaxStage itself is not playable; the last stage built here is MaxStage - 1.
  if (gd.NowStage >= gd.MaxStage) {
    app::Indicator::Instance().FadeScene("Menu", 0, 0, 1, 0.5f);
    return;
  }

  gd.ResetStage();
  StageRead stage = gd.GetStageData();
  if (!stage.Playable()) {
    // Nothing is built and nothing can be won or recorded: the player is told (the reason is
    // in the log) and goes back.
    app::ShowNotice(*GetWorld(), "Notice_Stage",
                    "Stage " + std::to_string(gd.NowStage) +
                        " could not be loaded:\nits file is damaged or missing.");
    engine::log::Info("Stage " + std::to_string(gd.NowStage) + " not played: back to Splash");
    app::Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
    return;
  }
  // What a replay needs to build this field again: the stage and the random draws to come.
  engine::World& world = *GetWorld();
  // This has to stay ahead of the draws in the record loop: a state taken after them would not
  // reproduce the same coin and shock blocks.
  TurnHooks::RaiseStageBuilt(world, {gd.NowStage, world.Rng().State(), world.Time().frameCount});
  const std::vector<ObjectData>& records = stage.records;

  // Children left from before are removed at once and from the end, so the later loops over
  // ChildCount meet only what the records create.
  for (engine::Component* c : std::initializer_list<engine::Component*>{blocks, items, balls}) {
    if (!c) continue;
    engine::Node* n = c->GetNode();
    while (n->ChildCount() > 0) n->Child(n->ChildCount() - 1)->DestroyImmediate();
  }

  CurPhase = Phase::PrepareGame;
  // Each flag limits its kind to one per build.
  bool coinPlaced = false, shockPlaced = false, lightPlaced = false;
  for (const ObjectData& r : records) {
    if (r.objectType == "MaxPoint") {
      gd.MaxPoint = r.maxPoint;
    } else if (r.objectType == "MaxBall") {
      if (balls) {
        balls->maxBall = r.maxBall;
        balls->SetCurBall(r.maxBall);
      }
    } else if (r.objectType == "Block") {
      BlockType type = static_cast<BlockType>(r.blockType);
      if (type == BlockType::Square && gd.NowStage >= 8) {
        // A draw is made for each square block from stage 8 on, even when both specials are
        // placed, so the number of draws depends only on the records. A draw of 0 to 2 gives the
        // coin and 3 the shock item; once the coin is placed, 0 to 2 can give the shock item as
        // well.
        int draw = world.Rng().Range(0, 100);
        if (draw <= 2 && !coinPlaced) {
          type = BlockType::ItemCoin;
          coinPlaced = true;
        } else if (draw <= 3 && !shockPlaced) {
          type = BlockType::ItemShock;
          shockPlaced = true;
        }
      }
      // Further light blocks in the records are dropped, not turned into another type.
      if (type == BlockType::LightBlock && lightPlaced) continue;
      if (blocks) blocks->CreateBlock(r.life, r.xPos, r.yPos, type, r.bindCode);
      if (type == BlockType::LightBlock) lightPlaced = true;
    } else if (r.objectType == "Item") {
      if (items) items->CreateItem(r.xPos, r.yPos, static_cast<ItemType>(r.itemType), r.bindCode);
    }
  }

  if (balls) balls->PrepareBalls();
  if (blocks) blocks->MoveBlocks(0, 0, true);
  if (items) items->MoveItems(0, 0, true);
  if (SkillManager* sm = SkillManager::instance()) sm->SetSpecialGauge(0);
  if (UIManager* ui = UIManager::instance()) ui->ChangeUIType(UIType::Skill);
  if (GaugeScript* board = GaugeScript::instance()) board->UpdateScoreBoard();
  if (ClearScript* cs = ClearScript::instance()) cs->Reset();
  audio::SFXManager::Instance().PlayEffect("StageStart");
  waitTime = DEFAULT_WAIT_TIME;
  timeScale = 1;
  SetEngineTimeScale(1);
  if (!gd.IsTutorial()) app::MenuScript::CallStartBonusPopup();
  // The turn is not given to the player directly: the first TickWaitForBlock checks that the field
  // is at rest, and also catches a stage with nothing to break.
  CurPhase = Phase::WaitForBlock;
}

void GameController::Update() {
  switch (CurPhase) {
    case Phase::WaitForShoot:
      TickWaitForShoot();
      break;
    case Phase::PrepareShoot:
      TickPrepareShoot();
      break;
    case Phase::WaitForMove:
      SpeedControl();
      // The order of the test matters: FocusTouch tells listeners about the touch, so it must run
      // only while focus time is on.
      if (isFocusTime && FocusTouch()) MakeBallFocus();
      break;
    case Phase::WaitForGroup:
      // Handled before the tick, which can end focus time and change the phase in this same frame.
      if (isFocusTime && FocusTouch()) MakeBallFocus();
      TickWaitForGroup();
      break;
    case Phase::WaitForBlock:
      TickWaitForBlock();
      break;
    case Phase::Revive:
      // With no popup open the revive offer is shown again, so the phase cannot get stuck without
      // a choice on screen; the count keeps offers from piling up.
      if (app::KestoPopup::GetPopupCount() == 0) app::MenuScript::CallRevivePopup();
      break;
    case Phase::PrepareGame:
    case Phase::Win:
    case Phase::Lose:
      break;
  }
}

bool GameController::FocusTouch() {
  engine::World& w = *GetWorld();
  if (!w.Input().touchDown) return false;
  // A touch on the HUD (a volley button) is the button's.
  engine::Collider* c = ColliderUnderTouch(w);
  if (!c || !IsFieldTag(c->tag)) return false;
  engine::Vec2 p = w.GetCamera().ScreenToScene(w.Input().touchPosition);
  TurnHooks::RaiseFocusTouched(w, {w.Time().frameCount, p.x, p.y});
  return true;
}

bool GameController::AimHeldBack() const {
  if (app::KestoPopup::IsBlackFade() || GetWorld()->Time().timeScale == 0) return true;
  if (UIManager* ui = UIManager::instance(); ui && ui->IsShockAnimationPlaying()) return true;
  if (SkillManager* sm = SkillManager::instance(); sm && sm->IsSkill3AnimationPlaying())
    return true;
  ParticleManager* overlay = ParticleManager::Layer(ParticleManager::OVERLAY);
  return overlay && overlay->IsShockItemParticleOn();
}

// A frame with a touch held is left to the touch.
bool GameController::KeyAimStart() {
  const engine::InputFrame& in = GetWorld()->Input();
  const bool turn = engine::keys::HeldBit(in.keyPressed) != 0;
  if (in.touchHeld || (!turn && !engine::keys::IsConfirm(in.keyPressed)) || AimHeldBack())
    return false;
  // The guide comes back where the last volley went (straight up before the first).
  const float angle = lastGuideAngle >= 5 && lastGuideAngle <= 175 ? lastGuideAngle : 90;
  // Stored before TickKeyAim, which turns from this value.
  lastGuideAngle = angle;
  keyAim_ = true;
  CurPhase = Phase::PrepareShoot;
  if (GuideScript* g = guide.Get()) g->ActiveGuide(angle);
  // A turning key moves the aim in the very frame that shows the guide. Enter or Space alone only
  // shows it, and a second press is needed to fire.
  if (turn) TickKeyAim();
  return true;
}

void GameController::TickKeyAim() {
  engine::World* w = GetWorld();
  const engine::InputFrame& in = w->Input();
  if (AimHeldBack()) return;  // a popup over the field: the aim waits
  if (engine::keys::IsConfirm(in.keyPressed)) {
    Fire();
    return;
  }
  const float fine = in.shiftHeld ? 0.25f : 1.0f;
  float turn = 0;
  // The frame of the press turns by a fixed step, so a short tap moves the aim by a known amount
  // whatever the frame rate. Later frames turn by time: at 60 degrees a second, a 0.02 s frame
  // gives 1.2 degrees, or 0.3 with Shift. Left and right held together cancel out.
  if (unsigned bit = engine::keys::HeldBit(in.keyPressed)) {
    turn = (bit == engine::keys::kHeldLeft ? 1.0f : -1.0f) * KEY_TURN_STEP * fine;
  } else {
    // Left turns towards 180 degrees, right towards 0.
    const float held = ((in.keysHeld & engine::keys::kHeldLeft) ? 1.0f : 0.0f) -
                       ((in.keysHeld & engine::keys::kHeldRight) ? 1.0f : 0.0f);
    turn = held * KEY_TURN_SPEED * fine * w->UnscaledDeltaTime();
  }
  if (turn == 0) return;
  // Rounding keeps key angles on the same tenths as touch angles: a Shift tap from 90 gives 90.25,
  // stored as 90.2.
  const float angle = std::clamp(RoundAngle(lastGuideAngle + turn), 5.0f, 175.0f);
  if (angle == lastGuideAngle) return;
  lastGuideAngle = angle;
  if (GuideScript* g = guide.Get()) g->ActiveGuide(angle);
}

void GameController::TickWaitForShoot() {
  engine::World* w = GetWorld();
  const engine::InputFrame& in = w->Input();
  if (!in.touchDown && KeyAimStart()) return;
  if (!in.touchDown || AimHeldBack()) return;
  engine::Collider* c = ColliderUnderTouch(*w);
  if (!c || !IsFieldTag(c->tag)) return;
  // Rows count upwards, so touches on blocks above row 6 do not start an aim; items follow the
  // same limit.
  if (c->tag == "Block")
    if (auto* b = c->GetNode()->GetComponent<BlockScript>(); b && b->yPos > 6) return;
  if (c->tag == "Item")
    if (auto* it = c->GetNode()->GetComponent<ItemScript>(); it && it->yPos > 6) return;

  float angle = AimAngle(in.touchPosition);
  // A touch below the launcher starts nothing, but a band of 5 degrees under the horizontal on
  // each side is still accepted and clamped: -3 becomes 5, -177 becomes 175, and -40 is ignored.
  if (angle > -175 && angle < -5) {
    guideTime = 1;
    return;
  }
  angle = ClampAngle(angle);
  lastGuideAngle = angle;
  if (GuideScript* g = guide.Get()) g->ActiveGuide(angle);
  keyAim_ = false;
  CurPhase = Phase::PrepareShoot;
}

// Follows the finger and locks the guide when it rests. guideTime runs between 1 and -1: it falls
// by one a second while the angle is unchanged and rises by two a second while it differs. At 0 or
// below the angle is held at lastGuideAngle; above 0 it follows the finger. From a full 1, one
// second of rest locks it; from -1, about half a second off the held angle frees it.
void GameController::TickPrepareShoot() {
  const engine::InputFrame& in = GetWorld()->Input();
  if (keyAim_) {
    // A touch takes the aim over from the keys; otherwise the keys keep it.
    if (!in.touchDown) {
      TickKeyAim();
      return;
    }
    keyAim_ = false;
  }
  // The release fires at the angle of the previous frame, not at the release position, so lifting
  // the finger cannot spoil a locked aim.
  if (in.touchUp) {
    Fire();
    return;
  }
  float c = AimAngle(in.touchPosition);
  // Dragging below the launcher cancels the aim. Aiming by touch again then takes a new touch
  // down.
  if (c > -175 && c < -5) {
    CurPhase = Phase::WaitForShoot;
    if (GuideScript* g = guide.Get()) g->DeactiveGuide();
    guideTime = 1;
    return;
  }
  c = ClampAngle(c);

  float dt = GetWorld()->UnscaledDeltaTime();
  float t = guideTime;
  GuideScript* g = guide.Get();
  // Exact comparison works because touch angles are rounded to tenths: a finger that stays within
  // one tenth counts as still.
  if (c == lastGuideAngle) {
    t -= dt;
    if (t <= -1) {
      guideTime = -1;
      c = lastGuideAngle;
      // Testing lastGuideTime limits the call to the frame in which the counter crosses zero.
      if (lastGuideTime > 0 && g) g->SetGuideFix(true);
    } else {
      guideTime = t;
      if (t <= 0) {
        c = lastGuideAngle;
        if (lastGuideTime > 0 && g) g->SetGuideFix(true);
      }
    }
  } else {
    t += 2 * dt;
    if (t >= 1) {
      guideTime = 1;
    } else {
      guideTime = t;
      if (t <= 0) {
        c = lastGuideAngle;
        if (lastGuideTime > 0 && g) g->SetGuideFix(true);
      }
    }
  }
  // On the way back above zero the lock is released and the counter put at 0.5, so half a second
  // of rest locks the guide again instead of the next small pause.
  if (guideTime > 0 && lastGuideTime <= 0) {
    if (g) g->SetGuideFix(false);
    guideTime = 0.5f;
  }
  lastGuideTime = guideTime;
  lastGuideAngle = c;
  if (g) g->ActiveGuide(c);
}

void GameController::Fire() {
  CurPhase = Phase::WaitForMove;
  keyAim_ = false;
  engine::log::Info("Volley fired at " + std::to_string(lastGuideAngle) + " degrees");
  TurnHooks::RaiseVolleyFired(*GetWorld(), {GetWorld()->Time().frameCount, lastGuideAngle});
  // The snapshot must be taken before StartSpawn, while the field is still as the player aimed at
  // it.
  SaveRewindField();
  if (BallManager* bm = BallManager::instance()) {
    bm->spawnAngle = lastGuideAngle;
    bm->curSpawnPos.x = GetNode()->LocalPosition().x;
    bm->StartSpawn();
  }
  SetParticle(false);
  if (GuideScript* g = guide.Get()) g->DeactiveGuide();
  guideTime = 1;
  if (UIManager* ui = UIManager::instance()) ui->ChangeUIType(UIType::Game);
}

// Works only on the player's turn. The angle comes from the world's random stream, the one whose
// state is announced when the stage is built, and it is not rounded to tenths as aimed angles are.
void GameController::RandomShot() {
  if (CurPhase != Phase::WaitForShoot) return;
  lastGuideAngle = GetWorld()->Rng().Range(5.0f, 175.0f);
  Fire();
}

void GameController::TickWaitForGroup() {
  SpeedControl();
  BallManager* bm = BallManager::instance();
  // The volley is over when the returned balls equal maxBall; until then only the speed control
  // runs.
  if (!bm || bm->nxtBall != bm->maxBall) return;

  if (isFocusTime) {
    if (UIManager* ui = UIManager::instance())
      ui->ChangeFocusTime();
    else
      ChangeFocusTime();
  }
  waitTime = DEFAULT_WAIT_TIME;
  timeScale = 1;
  SetEngineTimeScale(1);
  GameData& gd = GameData::Instance();
  gd.BonusPoint = 0;

  // A rewind replaces the normal close: the step-down, the ball counts and the last-chance check
  // below are skipped, and the player aims again without waiting for the field.
  if (isRewind) {
    isRewind = false;
    LoadRewindField();
    useFocusTime = false;
    CurPhase = Phase::WaitForShoot;
    if (UIManager* ui = UIManager::instance()) ui->ChangeUIType(UIType::Skill);
    return;
  }

  ItemManager* items = ItemManager::instance();
  // Used items go first, so that the step-down does not move them.
  if (items) items->DeleteUsedItem();

  BlockManager* blocks = BlockManager::instance();
  int lowest = 20;
  if (blocks)
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (BlockScript* b = blocks->GetChildScript(i)) lowest = std::min(lowest, b->yPos);
  // Negative steps go down. A lowest row of 2 steps by -1; 5 steps by -3 and 9 by -6, closing the
  // gap to rows 2 and 3. Without blocks lowest stays 20, and the items are moved by -17.
  int step = lowest < 3 ? -1 : (lowest <= 6 ? 2 - lowest : 3 - lowest);
  if (blocks) blocks->MoveBlocks(0, step, false);
  if (items) items->MoveItems(0, step, false);
  engine::log::Info("Volley home: " + std::to_string(bm->nxtBall) + " balls, blocks step " +
                    std::to_string(step));

  // Comes after the log line, which still needs nxtBall; settling takes it back to zero.
  SettleBallCounts(*bm);
  bm->ballType = BallType::Normal;

  if (UIManager* ui = UIManager::instance()) ui->ChangeUIType(UIType::Skill);
  useFocusTime = false;
  CurPhase = Phase::WaitForBlock;
  LastChanceCheck();
}

// The totals are updated before the two counters are cleared, since both read them. With maxBall
// 10, 10 balls returned and 2 collected, 12 are added to the current balls and maxBall becomes 12.
// Called again after items are collected, nxtBall is 0 and only tmpBall counts. A negative tmpBall
// cannot take maxBall below zero.
void GameController::SettleBallCounts(BallManager& bm) {
  bm.AddCurBall(bm.nxtBall + bm.tmpBall);
  bm.maxBall = std::max(0, bm.maxBall + bm.tmpBall);
  bm.AddNxtBall(-bm.nxtBall);
  bm.AddTmpBall(-bm.tmpBall);
}

// Offers help in two cases: no block is left at row 6 or higher and the estimated points still
// fall short of MaxPoint, or a block stands at row -7 and at least 60% of MaxPoint is reached. It
// does nothing before stage 8 or once LastChance is set.
void GameController::LastChanceCheck() {
  GameData& gd = GameData::Instance();
  if (gd.NowStage < 8 || gd.LastChance) return;
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  bool isDanger = false, isLast = true;
  long long sum = 0;
  int n = 0;
  for (int i = 0; i < blocks->ChildCount(); ++i) {
    BlockScript* b = blocks->GetChildScript(i);
    if (!b) continue;
    ++n;
    if (b->yPos == -7) isDanger = true;
    if (b->yPos >= 6) isLast = false;
    // Estimates the points still to come, each block counting 5 more than the one before: three
    // blocks give 5 + 10 + 15 = 30. With 900 points and a MaxPoint of 1000, 930 falls short and
    // the offer is made.
    sum += 5LL * n;
  }
  bool offer =
      (isLast && gd.NowPoint + sum < gd.MaxPoint) ||
      (isDanger && 0.6f * static_cast<float>(gd.MaxPoint) <= static_cast<float>(gd.NowPoint));
  if (!offer) return;
  app::MenuScript::CallLastChanceButtonPopup(isDanger, isLast);
  gd.LastChance = true;
}

// Runs each frame and returns early while something still moves, so the steps after the loops see
// a field at rest.
void GameController::TickWaitForBlock() {
  BlockManager* blocks = BlockManager::instance();
  if (blocks) {
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      BlockScript* b = blocks->GetChildScript(i);
      if (!b || b->IsDestroyed()) continue;
      // Such blocks are neither waited for nor able to trigger the revive offer.
      if (b->blockType == BlockType::Fixed || b->IsImmovable()) continue;
      if (b->GetIsMove()) return;
      // Dynamite reaches its limit one row earlier than other blocks.
      int line = b->blockType == BlockType::Dynamite ? -7 : -8;
      if (b->yPos == line) {
        app::MenuScript::CallRevivePopup();
        // The popup call may already have changed the phase, and then its choice stands.
        if (CurPhase == Phase::WaitForBlock) CurPhase = Phase::Revive;
        return;
      }
    }
  }
  if (ItemManager* items = ItemManager::instance()) {
    for (int i = 0; i < items->ChildCount(); ++i) {
      ItemScript* it = items->GetChildScript(i);
      if (!it || it->IsDestroyed()) continue;
      if (it->GetIsMove()) return;
    }
    // A second pass, so that no item is collected or removed until all of them have stopped.
    for (int i = 0; i < items->ChildCount(); ++i) {
      ItemScript* it = items->GetChildScript(i);
      if (!it || it->IsDestroyed() || it->GetNode()->IsDestroyed() || it->yPos > -8) continue;
      if (it->IsCollectible())
        it->UseItem(nullptr);
      else
        it->GetNode()->Destroy();
    }
  }
  // Balls collected on the bottom line join the next volley, and the launcher shows them.
  if (BallManager* bm = BallManager::instance(); bm && bm->tmpBall > 0) SettleBallCounts(*bm);
  // A field with nothing left to break (a stage file without usable blocks) is won here:
  // there would be nothing to aim at.
  if (blocks && blocks->CountBlock() == 0) {
    blocks->CheckEnd();
    // CheckEnd can end the stage through EndMove; returning here keeps the final phase from being
    // overwritten with WaitForShoot.
    if (CurPhase != Phase::WaitForBlock) return;
  }
  CurPhase = Phase::WaitForShoot;
  engine::log::Info("The field has settled: the player's turn");
  if (UIManager* ui = UIManager::instance()) ui->EnableSkillUI();
}

// The first call decides the result. The phase is set before the managers are told, so a call that
// comes back in from them returns at once, and a stage cannot be recorded twice or change from won
// to lost.
void GameController::EndMove(bool isWin) {
  if (CurPhase == Phase::Win || CurPhase == Phase::Lose) return;
  waitTime = DEFAULT_WAIT_TIME;
  timeScale = 1;
  SetEngineTimeScale(1);
  GameData& gd = GameData::Instance();
  engine::log::Info("Stage " + std::to_string(gd.NowStage) + (isWin ? " won" : " lost") + " with " +
                    std::to_string(gd.NowPoint) + " points");
  if (isWin) {
    CurPhase = Phase::Win;
    // A layout tried out in the Maker is no stage of the player's: nothing is recorded.
    if (app::Indicator::SceneNameIs("Maker"))
      audio::SFXManager::Instance().PlayEffect("StageWin");
    else
      gd.ReportWin();
  } else {
    CurPhase = Phase::Lose;
    audio::SFXManager::Instance().PlayEffect("StageLose");
  }
  if (GuideScript* g = guide.Get()) g->DeactiveGuide();
  if (BallManager* bm = BallManager::instance()) bm->EndMove();
  if (UIManager* ui = UIManager::instance()) {
    ui->ChangeUIType(UIType::Skill);
    ui->DisableGameUI();
    ui->DisableSkillUI();
  }
  if (ItemManager* items = ItemManager::instance()) items->DeleteAllItem();
  if (BlockManager* blocks = BlockManager::instance()) blocks->EndMove();
  if (ClearScript* cs = ClearScript::instance()) cs->isActive = true;
}

// Hiding the particle also puts out its shock spark, so the spark does not reappear when the
// particle is next shown. Showing it leaves the spark as it was.
void GameController::SetParticle(bool set) {
  if (engine::Node* p = ballParticle.Get()) {
    p->SetActive(set);
    if (!set) SetShockBall(false);
  }
}

void GameController::SetShockBall(bool set) {
  if (engine::Node* p = ballParticle.Get())
    if (engine::Node* spark = p->Find("Particle_ShockBall")) spark->SetActive(set);
}

void GameController::BallParticleScaleUp() {
  engine::Node* p = ballParticle.Get();
  if (!p) return;
  p->SetLocalScale({1.5f, 1.5f});
  // A pulse still running is stopped first; its late reset would otherwise cut the new one short.
  StopSequence(ballParticleScale);
  // The handle is passed as a parameter, not captured: a coroutine keeps its parameters in its own
  // frame, while captures would die with the lambda. It is resolved again after the wait because
  // the node may be gone by then.
  ballParticleScale = StartSequence([](engine::Handle<engine::Node> node) -> engine::Sequence {
    co_await engine::WaitSeconds(DEFAULT_SCALE_TIME);
    if (engine::Node* n = node.Get()) n->SetLocalScale({1, 1});
  }(ballParticle));
}

// Returns true for every stage, whether or not a warning was shown.
bool GameController::TutorialWarning(int stage) {
  const char* text = nullptr;
  switch (stage) {
    case Define::TUTORIAL_STAGE_SHOCK_BALL:
      text = Define::TUTORIAL_WARNING_SHOCK_BALL;
      break;
    case Define::TUTORIAL_STAGE_SKILL_1:
      text = Define::TUTORIAL_WARNING_SKILL_1;
      break;
    case Define::TUTORIAL_STAGE_SKILL_2:
      text = Define::TUTORIAL_WARNING_SKILL_2;
      break;
    case Define::TUTORIAL_STAGE_SKILL_3:
      text = Define::TUTORIAL_WARNING_SKILL_3;
      break;
    case Define::TUTORIAL_STAGE_SKILL_4:
      text = Define::TUTORIAL_WARNING_SKILL_4;
      break;
    default:
      break;
  }
  if (!text) return true;
  // Shown in the player's language; the table's term, or the game's own text without one.
  const std::string term = "TutorialWarning_" + std::to_string(stage);
  // Getting the term itself back is taken to mean that the table has no entry for it.
  const std::string localized = app::Localized(term);
  util::StringHelper::Message(localized == term ? std::string(text) : localized);
  return true;
}

}  // namespace game
