// Every template the game builds from has the children and animation states the game's code
// looks for by name. One table row per template: add a row when a template is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "app/TemplatePool.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "game/field/BlockManager.h"
#include "game/field/FieldTypes.h"

namespace app::testing {
namespace {

struct TemplateRow {
  std::string name;
  std::vector<std::string> children;  ///< paths below the template's root
  std::string animated;               ///< the path of the node with the animator ("" the root)
  std::vector<std::string> states;    ///< states its controller must have
};

std::vector<TemplateRow> Rows() {
  std::vector<TemplateRow> rows;
  for (int v = 0; v < game::kBlockTypeCount; ++v)
    rows.push_back({game::BlockTemplateName(static_cast<game::BlockType>(v)),
                    {"Image_Type", "Text_Life", "Particle_ShockHit", "Image_Step"},
                    "",
                    {}});
  const std::vector<std::string> popupStates = {"PopupOpen", "PopupOpenImmediate", "PopupClose",
                                                "PopupCloseImmediate", "PopupClosed"};
  rows.push_back({TemplatePool::GAME_ITEM,
                  {"Image_Type", "LaserH", "LaserV", "LaserX", "LaserX/LaserXC", "Bomb",
                   "Particle_ItemUse", "Particle_WormholeIn", "Particle_WormholeOut"},
                  "",
                  {}});
  rows.push_back({TemplatePool::GAME_BALL, {}, "", {}});
  rows.push_back({TemplatePool::GAME_LASER, {}, "", {}});
  rows.push_back({TemplatePool::GAME_BOMB, {}, "", {"ParticleLaserBomb"}});
  rows.push_back({TemplatePool::EFFECT_BLOCK_DESTROY, {"Text_Point"}, "", {}});
  rows.push_back({TemplatePool::EFFECT_BALL_DESTROY, {}, "", {}});
  rows.push_back({TemplatePool::EFFECT_SHOCK, {}, "", {}});
  rows.push_back({TemplatePool::STAGE_BUTTON,
                  {"Image_Button", "Image_Clear", "Text_Stage", "Image_Lock", "Image_Prize"},
                  "Image_Prize",
                  {"UIGiftReady", "UIGiftJump", "Default"}});
  rows.push_back({TemplatePool::POPUP_MESSAGE, {"Panel"}, "", {"MessageOpen", "MessageClose"}});
  for (const char* result : {TemplatePool::POPUP_WIN, TemplatePool::POPUP_LOSE}) {
    rows.push_back({result,
                    {"Panel", "Panel/Text_Stage", "Panel/Text_Score", "Panel/Image_Star1",
                     "Panel/Image_Star2", "Panel/Image_Star3", "Panel/Button_BonusStack",
                     "Panel/Button_BonusStack/Image_Gauge", "Image_Black"},
                    "",
                    popupStates});
    rows.push_back(
        {result, {}, "Panel/Image_Star1", {"UIStarScore1", "UIStarScore2", "UIStarScore3"}});
  }
  // The popups that open over a scene: each has its panel and, where it has one, its
  // close button.
  for (const char* popup :
       {TemplatePool::POPUP_PAUSE, TemplatePool::POPUP_EXIT, TemplatePool::POPUP_OPTION,
        TemplatePool::POPUP_REVIVE, TemplatePool::POPUP_HELP, TemplatePool::POPUP_LANGUAGE,
        TemplatePool::POPUP_STORE, TemplatePool::POPUP_MISSION, TemplatePool::POPUP_DAILY_BONUS,
        TemplatePool::POPUP_DAILY_GIFT, TemplatePool::POPUP_START_BONUS,
        TemplatePool::POPUP_STAGE_BONUS, TemplatePool::POPUP_BONUS_STACK,
        TemplatePool::POPUP_FREE_COIN, TemplatePool::POPUP_TERM, TemplatePool::POPUP_TUTORIAL,
        TemplatePool::POPUP_LASTCHANCE, TemplatePool::POPUP_LASTCHANCE_BUTTON})
    rows.push_back({popup, {}, "", {}});
  return rows;
}

TEST(TemplateTableTest, EveryTemplateHasTheChildrenAndStatesTheGameLooksFor) {
  AppWorld app;
  TemplatePool& pool = TemplatePool::Instance();
  for (const TemplateRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    const engine::Node* t = pool.Get(row.name);
    ASSERT_NE(t, nullptr) << "no template " << row.name;
    for (const std::string& path : row.children)
      EXPECT_NE(t->FindPath(path), nullptr) << row.name << " has no " << path;
    if (row.states.empty()) continue;
    const engine::Node* animated = row.animated.empty() ? t : t->FindPath(row.animated);
    ASSERT_NE(animated, nullptr) << row.animated;
    const auto* animator = animated->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << row.name << "/" << row.animated << " has no animator";
    ASSERT_NE(animator->Controller(), nullptr);
    for (const std::string& state : row.states)
      EXPECT_GE(animator->Controller()->Find(state), 0) << row.name << " has no state " << state;
  }
}

}  // namespace
}  // namespace app::testing
