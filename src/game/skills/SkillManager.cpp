/*
 * Spends skills, turns them into effects on the field and holds the shock gauge's points. Each of
 * the four numbered skills passes through BeginSkill, which takes the stock or opens the store and
 * stops the skill; the effect then works on the children of BlockManager and ItemManager. Skill 3
 * comes in two parts: the skill itself only starts an animation, and the blocks are built by the
 * separate MakeSafetyZoneOnRight and MakeSafetyZoneOnLeft calls. Gauge changes go through
 * SetSpecialGauge, which also passes the new value to UIManager.
 */
#include "game/skills/SkillManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/MenuScript.h"
#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/items/LaserScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"

namespace game {
namespace {

using profile::GameData;

constexpr int kViewTop = FieldGrid::BLOCK_PROTECT_ZONE;  // blocks on row 6 or lower are in view

bool InAimingPhase() {
  GameController* gc = GameController::instance();
  return gc && gc->GetPhase() == Phase::WaitForShoot;
}

// Builds the zone from x = 2·side outwards; each block is the inner neighbour of the next.
void MakeSafetyZone(int side) {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return;
  constexpr int kRow = FieldGrid::BLOCK_BORDER_LINE;
  BlockScript* previous = nullptr;
  for (int i = 2; i <= 5; ++i) {
    const int x = i * side;
    BlockScript* b = blocks->CreateBlock(1, x, kRow, BlockType::Skill, -1);
    if (!b) continue;
    if (previous) {
      // The zone grows away from the centre, so the inner neighbour is on the left for side 1 and
      // on the right for side -1. With side 1 the block at x = 3 gets the one at x = 2 as blockL,
      // and that one gets it as blockR. Both ends must be set, or the link would work in one
      // direction only.
      if (side > 0) {
        b->blockL.Reset(previous);
        previous->blockR.Reset(b);
      } else {
        b->blockR.Reset(previous);
        previous->blockL.Reset(b);
      }
    }
    if (BlockScript* above = blocks->GetBlockByPos(x, kRow + 1)) {
      b->blockU.Reset(above);
      above->blockD.Reset(b);
    }
    previous = b;
  }
}

// The skill-3 button and the blocks that fly from it to the field.
engine::Node* Skill3Button(const SkillManager& sm) {
  return sm.GetNode()->Find("Button_Skill3");
}
engine::Node* Skill3Blocks(const SkillManager& sm) {
  engine::Node* button = Skill3Button(sm);
  return button ? button->Find("Image_Blocks") : nullptr;
}

}  // namespace

int SkillManager::TutorialStage(int n) {
  switch (n) {
    case 1:
      return Define::TUTORIAL_STAGE_SKILL_1;
    case 2:
      return Define::TUTORIAL_STAGE_SKILL_2;
    case 3:
      return Define::TUTORIAL_STAGE_SKILL_3;
    case 4:
      return Define::TUTORIAL_STAGE_SKILL_4;
    default:
      return Define::TUTORIAL_STAGE_SHOCK_BALL;
  }
}

void SkillManager::RefreshSkillBar() {
  if (!InAimingPhase()) return;
  if (UIManager* ui = UIManager::instance()) ui->EnableSkillUI();
}

bool SkillManager::BeginSkill(int n, bool bonusItem) {
  GameData& gd = GameData::Instance();
  const bool tutorial = gd.NowStage == TutorialStage(n);
  // The store opens only when nothing pays for the use: a tutorial stage or a bonus lets the skill
  // run even with a stock of 0.
  if (gd.Skill(n) <= 0 && !tutorial && !bonusItem) {
    app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_ITEMS);
    return false;
  }
  // Reported for free uses as well, while the stock, the daily mission and the achievement below
  // change only for a paid one.
  app::MenuScript::SkillUsed();
  if (!tutorial && !bonusItem) {
    gd.SetSkill(n, gd.Skill(n) - 1);
    gd.ApplyDailyMission(profile::DailyMission_Mission::UseItem, 1);
    gd.ApplyAchievement(profile::Achievement_Mission::ItemMania, 1);
  }
  engine::log::Info("Skill " + std::to_string(n) + " used" +
                    (tutorial || bonusItem ? std::string(" for free")
                                           : ", " + std::to_string(gd.Skill(n)) + " left"));
  RefreshSkillBar();
  return true;
}

void SkillManager::UseSkill(int n, bool bonusItem) {
  switch (n) {
    case 1:
      return Skill_MakeLifeHalf(bonusItem);
    case 2:
      return Skill_MoveUpAllBlock(bonusItem);
    case 3:
      return Skill_MakeSafetyZone(bonusItem);
    case 4:
      return Skill_DeleteOneLine(bonusItem);
    default:
      return;
  }
}

void SkillManager::Skill_MakeLifeHalf(bool bonusItem) {
  if (!BeginSkill(1, bonusItem)) return;
  if (BlockManager* blocks = BlockManager::instance())
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      BlockScript* b = blocks->GetChildScript(i);
      if (!b || b->yPos > kViewTop) continue;
      // The loss is rounded down, so a life of 5 loses 2, and a block with a life of 1 loses 0 and
      // is not killed by this skill.
      b->AddCurLife(-static_cast<int>(std::floor(b->curLife * 0.5)), true, true);
    }
  audio::SFXManager::Instance().PlayEffect("Laser", 0, 0.05f);
  RefreshSkillBar();
}

void SkillManager::Skill_MoveUpAllBlock(bool bonusItem) {
  if (!BeginSkill(2, bonusItem)) return;
  BlockManager* blocks = BlockManager::instance();
  // Blocks, and items below, are walked from last to first, so a child that leaves the list during
  // its move does not shift the indexes still to be visited.
  if (blocks)
    for (int i = blocks->ChildCount() - 1; i >= 0; --i)
      if (BlockScript* b = blocks->GetChildScript(i)) b->Skill_MoveUp();
  if (ItemManager* items = ItemManager::instance())
    for (int i = items->ChildCount() - 1; i >= 0; --i)
      if (ItemScript* it = items->GetChildScript(i)) it->Skill_MoveUp();
  if (blocks) {
    // A second pass, because the bindings should be checked only once every block stands on its
    // new row. Each block starts with its own empty checked list.
    for (int i = 0; i < blocks->ChildCount(); ++i)
      if (BlockScript* b = blocks->GetChildScript(i)) {
        std::vector<BlockScript*> checked;
        b->BindCheck(checked);
      }
    blocks->SetWarning(false);
  }
  audio::SFXManager::Instance().PlayEffect("Endmove", 0, 0.05f);
  RefreshSkillBar();
}

void SkillManager::Skill_MakeSafetyZone(bool bonusItem) {
  if (!BeginSkill(3, bonusItem)) return;
  if (engine::Node* flying = Skill3Blocks(*this)) {
    flying->SetActive(true);
    BallManager* balls = BallManager::instance();
    // A launch point at x = -120 gives the right side, one at x = 120 the left. The centre, a
    // missing BallManager and the skill's tutorial stage all give the right.
    const bool right = (balls ? balls->nxtSpawnPos.x : 0) <= 0 ||
                       GameData::Instance().NowStage == Define::TUTORIAL_STAGE_SKILL_3;
    if (auto* a = flying->GetComponent<engine::Animator>())
      a->Play(right ? "UIGameSkill3R" : "UIGameSkill3L");
  }
  RefreshSkillBar();
  // Switched off after the refresh, so that whatever EnableSkillUI does to the buttons, this one
  // ends up not interactable.
  if (engine::Node* button = Skill3Button(*this))
    if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

void SkillManager::Skill_DeleteOneLine(bool bonusItem) {
  if (!BeginSkill(4, bonusItem)) return;
  BlockManager* blocks = BlockManager::instance();
  if (blocks) {
    int row = INT_MAX;
    std::vector<int> columns;
    for (int i = 0; i < blocks->ChildCount(); ++i) {
      BlockScript* b = blocks->GetChildScript(i);
      if (!b || b->yPos > kViewTop || b->IsUnbreakable()) continue;
      // One pass finds the lowest row and its columns together: a lower row empties the list
      // before its own column is added. Blocks at (0, 3), (-2, 1) and (4, 1) leave row 1 with
      // columns -2 and 4.
      if (b->yPos < row) {
        row = b->yPos;
        columns.clear();
      }
      if (b->yPos == row) columns.push_back(b->xPos);
    }
    if (!columns.empty()) {
      // The upper bound is exclusive, so two columns give an index of 0 or 1. The list must not be
      // empty here.
      const int pick = GetWorld()->Rng().Range(0, static_cast<int>(columns.size()));
      const float size = static_cast<float>(FieldGrid::BLOCK_SIZE);
      // Cells become field coordinates, which the beam divides back: column -2 is passed as -130
      // and read as -2 again.
      LaserScript::CreateLaser(static_cast<float>(columns[static_cast<size_t>(pick)]) * size,
                               static_cast<float>(row) * size, LaserType::V);
    }
  }
  RefreshSkillBar();
}

// Neither the gauge nor the phase is checked here, so the caller decides when the volley may be
// armed.
void SkillManager::Skill_SpecialBall() {
  engine::log::Info("Shock ball armed");
  if (BallManager* balls = BallManager::instance()) balls->ballType = BallType::Shock;
  audio::SFXManager::Instance().PlayEffect("ReadyShock", 0, 0.05f);
  // The gauge is emptied before CheckSpecialGauge, so the UI checks the new value and not the full
  // one.
  SetSpecialGauge(0);
  if (UIManager* ui = UIManager::instance()) {
    ui->CheckSpecialGauge();
    ui->PlayShockAnimation();
  }
}

void SkillManager::Skill_CreateItems() {
  GameData& gd = GameData::Instance();
  if (gd.Skill(2) <= 0) {
    app::MenuScript::CallStorePopup(app::MenuScript::STORE_TAB_ITEMS);
    return;
  }
  gd.SetSkill(2, gd.Skill(2) - 1);
  RefreshSkillBar();
  BlockManager* blocks = BlockManager::instance();
  ItemManager* items = ItemManager::instance();
  if (items) {
    struct Kind {
      ItemType type;
      int count;
    } kinds[] = {
        {ItemType::Shock, 5}, {ItemType::Ball1, 3}, {ItemType::Ball2, 2}, {ItemType::Ball3, 1}};
    engine::Random& rng = GetWorld()->Rng();
    for (const Kind& k : kinds) {
      int placed = 0;
      // A draw that hits an occupied cell is used up without placing anything. The cap ends the
      // loop on a crowded field, where a kind may then get fewer items than its count.
      for (int draw = 0; draw < 302 && placed < k.count; ++draw) {
        const int x = rng.Range(FieldGrid::MIN_COLUMN, FieldGrid::MAX_COLUMN + 1);
        // The exclusive upper bound of 0 makes -1 the highest row; for the columns, the + 1 above
        // brings MAX_COLUMN into the range.
        const int y = rng.Range(FieldGrid::BLOCK_BORDER_LINE, 0);
        if ((blocks && blocks->GetBlockByPos(x, y)) || items->GetItemByPos(x, y)) continue;
        items->CreateItem(x, y, k.type, -1);
        ++placed;
      }
    }
  }
  RefreshSkillBar();
}

void SkillManager::MakeSafetyZoneOnRight() {
  MakeSafetyZone(1);
  engine::log::Info("Safety zone built on the right");
}
void SkillManager::MakeSafetyZoneOnLeft() {
  MakeSafetyZone(-1);
  engine::log::Info("Safety zone built on the left");
}

bool SkillManager::IsSkill3AnimationPlaying() const {
  engine::Node* flying = Skill3Blocks(*this);
  if (!flying || !flying->ActiveInHierarchy()) return false;
  auto* a = flying->GetComponent<engine::Animator>();
  if (!a) return false;
  const std::string& s = a->CurrentState();
  // These are the state names Skill_MakeSafetyZone plays, so they must be changed in both places
  // together.
  return s == "UIGameSkill3L" || s == "UIGameSkill3R";
}

void SkillManager::SetSpecialGauge(int set) {
  // Only the lower end is limited: a value past full is stored as it is.
  specialGauge = std::max(0, set);
  if (UIManager* ui = UIManager::instance()) ui->SetSpecialGauge(specialGauge);
}

void SkillManager::AddSpecialGauge(int add) {
  // Widened: a gauge far past full must not wrap round.
  const long long sum = static_cast<long long>(specialGauge) + add;
  // Adding -30 to a gauge of 10 gives 0, and a sum above INT_MAX stays at INT_MAX.
  SetSpecialGauge(static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

bool SkillManager::CheckBlockByItem(ItemType type, int x, int y) {
  BlockManager* blocks = BlockManager::instance();
  if (!blocks) return false;
  for (int i = 0; i < blocks->ChildCount(); ++i) {
    BlockScript* b = blocks->GetChildScript(i);
    if (!b || b->yPos > kViewTop) continue;
    const int dx = b->xPos - x, dy = b->yPos - y;
    bool onLine = false;
    switch (type) {
      case ItemType::LaserV:
        onLine = dx == 0;
        break;
      case ItemType::LaserH:
        onLine = dy == 0;
        break;
      case ItemType::LaserVH:
        onLine = dx == 0 || dy == 0;
        break;
      case ItemType::LaserX:
        // Equal distances cover both diagonals: a block at dx = -2, dy = 2 is on the line, and so
        // is one on the cell itself.
        onLine = std::abs(dx) == std::abs(dy);
        break;
      case ItemType::Bomb:
        onLine = std::abs(dx) < 2 && std::abs(dy) < 2;
        break;
      default:
        // The type is the same for every block, so the first one in view settles the answer for an
        // item without a line.
        return false;
    }
    if (onLine) return true;
  }
  return false;
}

}  // namespace game
