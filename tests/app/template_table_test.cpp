// Every template the game builds from has the children and animation states the game's code
// looks for by name. One table row per template: add a row when a template is added.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/AppWorld.h"
#include "app/TemplatePool.h"
#include "content/MenuTemplates.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "game/field/BlockManager.h"
#include "game/field/FieldTypes.h"

namespace app::testing {
namespace {

// Each table row names a template, the child paths expected below its root and the states expected
// on one animated node. Rows() builds the table, and the first test fetches each template from the
// pool and checks it against its row. The second test makes the same kind of state check on nodes
// found in an opened Game scene. Lookups are by plain string, so renaming a node or state on one
// side only shows up here as a failure naming the template or path. A row holds a single animated
// node, so a template with animators on several nodes has several rows.
struct TemplateRow {
  std::string name;
  // Slash-separated, without the root's own name. With an empty list the row still checks that the
  // pool has the template.
  std::vector<std::string> children;  ///< paths below the template's root
  std::string animated;               ///< the path of the node with the animator ("" the root)
  // When this is empty the test never looks for an animator, so a path in animated has no effect
  // without at least one state.
  std::vector<std::string> states;    ///< states its controller must have
};

// Returns a fresh table on each call. Names may repeat, since each row is checked on its own. Row
// order decides what gets reported: a missing template ends the test, and the rows after it are
// not checked.
std::vector<TemplateRow> Rows() {
  std::vector<TemplateRow> rows;
  // Casting 0 to kBlockTypeCount - 1 gives one row per block type, so a type added below the count
  // is covered without a new row here. All block types must have the same four children.
  for (int v = 0; v < game::kBlockTypeCount; ++v)
    rows.push_back({game::BlockTemplateName(static_cast<game::BlockType>(v)),
                    {"Image_Type", "Text_Life", "Particle_ShockHit", "Image_Step"},
                    "",
                    {}});
  // The result popups must have both the animated and the immediate way of opening and closing,
  // plus the closed state, so they need this longer list.
  const std::vector<std::string> popupStates = {"PopupOpen", "PopupOpenImmediate", "PopupClose",
                                                "PopupCloseImmediate", "PopupClosed"};
  // A parent is listed next to its nested child: if LaserX is gone both paths fail, while if only
  // LaserXC is gone just the second does.
  rows.push_back({TemplatePool::GAME_ITEM,
                  {"Image_Type", "LaserH", "LaserV", "LaserX", "LaserX/LaserXC", "Bomb",
                   "Particle_ItemUse", "Particle_WormholeIn", "Particle_WormholeOut"},
                  "",
                  {}});
  // With no children and no states, a row like this checks only that the pool returns something
  // for the name.
  rows.push_back({TemplatePool::GAME_BALL, {}, "", {}});
  rows.push_back({TemplatePool::GAME_LASER, {}, "", {}});
  rows.push_back({TemplatePool::GAME_BOMB, {}, "", {"ParticleLaserBomb"}});
  rows.push_back({TemplatePool::EFFECT_BLOCK_DESTROY, {"Text_Point"}, "", {}});
  rows.push_back({TemplatePool::EFFECT_BALL_DESTROY, {}, "", {}});
  rows.push_back({TemplatePool::EFFECT_SHOCK, {}, "", {}});
  // The animator sits on the prize box and not on the button's root. The same path is among the
  // children, so a missing box is first reported there and then ends the test when the animator is
  // looked up.
  rows.push_back({TemplatePool::STAGE_BUTTON,
                  {"Image_Button", "Image_Clear", "Text_Stage", "Image_Lock", "Image_Prize"},
                  "Image_Prize",
                  {"UIGiftReady", "UIGiftJump", "Default"}});
  rows.push_back({TemplatePool::POPUP_MESSAGE, {"Panel"}, "", {"MessageOpen", "MessageClose"}});
  // Win and lose are held to the same layout, so a part that only one of them needs cannot simply
  // be added to this shared list.
  for (const char* result : {TemplatePool::POPUP_WIN, TemplatePool::POPUP_LOSE}) {
    rows.push_back({result,
                    {"Panel", "Panel/Text_Stage", "Panel/Text_Score", "Panel/Image_Star1",
                     "Panel/Image_Star2", "Panel/Image_Star3", "Panel/Button_BonusStack",
                     "Panel/Button_BonusStack/Image_Gauge", "Image_Black"},
                    "",
                    popupStates});
    // A second row for the same template, because the stars' states are on a different node from
    // the popup's own. All three star states are looked for on the first star's controller; the
    // animators of the other two stars are not checked.
    rows.push_back(
        {result, {}, "Panel/Image_Star1", {"UIStarScore1", "UIStarScore2", "UIStarScore3"}});
  }
  // The popups that open over a scene: the parts their code looks up, and the states it
  // plays (an opening, a closing, the state that closes the popup).
  const std::vector<std::string> openClose = {"PopupOpen", "PopupClose", "PopupClosed"};
  // For popups whose code uses the immediate states. PopupClosed is in both lists, as closing ends
  // there either way.
  const std::vector<std::string> immediate = {"PopupOpenImmediate", "PopupCloseImmediate",
                                              "PopupClosed"};
  rows.push_back({TemplatePool::POPUP_STORE,
                  {"Image_Black", "Panel/Button_Items", "Panel/Button_Purchase", "Panel/Area_Items",
                   "Panel/Area_Items/Item_1/Button_Coin", "Panel/Area_Items/Item_4/Button_Ads",
                   "Panel/Area_Coin", "Panel/Area_Coin/Button_FreeCoin", "Panel/Button_Close"},
                  "",
                  immediate});
  rows.push_back({TemplatePool::POPUP_MISSION,
                  {"Image_Black", "Panel/Button_Achievement", "Panel/Button_Mission",
                   "Panel/Button_ConnectBonus", "Panel/Panel_Achievement", "Panel/Panel_Mission",
                   "Panel/Panel_ConnectBonus", "Panel/Panel_Mission/Viewport/Content/Row_1",
                   "Panel/Panel_Mission/Viewport/Content/Row_1/Button_Claim", "Panel/Button_Close"},
                  "",
                  immediate});
  rows.push_back(
      {TemplatePool::POPUP_STAGE_BONUS,
       {"Panel/Area_Prize/Viewport", "Panel/Area_Prize/Viewport/Image_Unlock_1",
        "Panel/Area_Prize/Viewport/Image_Unlock_2", "Panel/Area_Prize/Viewport/Content",
        "Panel/Area_Prize/Viewport/Content/Ticket/Image_Stage",
        "Panel/Area_Prize/Viewport/Content/Ticket/Image_Stage/Text_Stage",
        "Panel/Area_Prize/Viewport/Content/Ticket/Area_Normal/Button_Claim",
        "Panel/Area_Prize/Viewport/Content/Ticket/Area_Premium/Image_Check", "Panel/Button_Close"},
       "",
       immediate});
  // The root's states were checked by the row above; this one goes down to the ticket's stage
  // image, which has its own controller.
  rows.push_back({TemplatePool::POPUP_STAGE_BONUS,
                  {},
                  "Panel/Area_Prize/Viewport/Content/Ticket/Image_Stage",
                  {"StageBonusIdle", "StageBonusOn"}});
  rows.push_back({TemplatePool::POPUP_BONUS_STACK,
                  {"Panel/Image_Box", "Panel/Image_Box/Effect_Coin", "Panel/Button_Normal",
                   "Panel/Button_Normal/Text_Normal", "Panel/Button_Ads",
                   "Panel/Button_Ads/Image_Glow", "Panel/Text_PrizeCount", "Panel/Button_Close"},
                  "",
                  openClose});
  rows.push_back({TemplatePool::POPUP_BONUS_STACK, {}, "Panel/Image_Box", {"BonusStackOpen"}});
  rows.push_back({TemplatePool::POPUP_FREE_COIN,
                  {"Panel/Button_Ads", "Panel/Button_Ads/Text_Time", "Panel/Button_Close"},
                  "",
                  openClose});
  std::vector<std::string> days;
  // Builds 7 x 3 = 21 paths. Each part starts with a slash, so it joins straight onto the day: d =
  // 1 with the last part gives "Panel/Area_DailyBonus/Button_Day1/Image_Check". The days count
  // from 1.
  for (int d = 1; d <= 7; ++d)
    for (const char* part : {"/Area_Day/Text_Day", "/Image_Type/Text_Count", "/Image_Check"})
      days.push_back("Panel/Area_DailyBonus/Button_Day" + std::to_string(d) + part);
  for (const char* b : {"Panel/Button_Normal", "Panel/Button_Ads", "Panel/Button_Close"})
    days.push_back(b);
  rows.push_back({TemplatePool::POPUP_DAILY_BONUS, days, "", openClose});
  // Opens with GiftBonusOn in place of PopupOpen, so neither shared list fits.
  rows.push_back({TemplatePool::POPUP_DAILY_GIFT,
                  {"Panel/Button_Claim", "Panel/Button_Close"},
                  "",
                  {"GiftBonusOn", "PopupClose", "PopupClosed"}});
  rows.push_back({TemplatePool::POPUP_NOTICE,
                  {"Text_Descript"},
                  "",
                  {"PopupNoticeOpen", "PopupNoticeClose", "PopupClosed"}});
  rows.push_back({TemplatePool::POPUP_START_BONUS,
                  {"Panel/Text_Stage", "Panel/Scroll_Preview", "Panel/Scroll_Preview/Content",
                   "Panel/Offers/Area_ShockGauge", "Panel/Offers/Area_ShockGauge/Button_ShockGauge",
                   "Panel/Offers/Area_ShockGauge/Particle_Shock", "Panel/Offers/Button_ExtraBalls",
                   "Panel/Button_Menu", "Panel/Button_Close"},
                  "",
                  openClose});
  rows.push_back({TemplatePool::POPUP_START_BONUS,
                  {},
                  "Panel/Offers/Area_ShockGauge/Particle_Shock",
                  {"StartBonusShock"}});
  rows.push_back(
      {TemplatePool::POPUP_REVIVE,
       {"Panel/Area_Revive", "Panel/Area_Revive/Button_Ads", "Panel/Area_Revive/Button_Coin",
        "Panel/Area_Revive/Button_Coin/Text_Price", "Panel/Button_NoRevive"},
       "",
       openClose});
  std::vector<std::string> bonus;
  // Counts from 0, unlike the daily bonus buttons: Bonus_0 to Bonus_4.
  for (int i = 0; i < 5; ++i) bonus.push_back("Panel/Bonus/Bonus_" + std::to_string(i));
  bonus.push_back("Panel/Button_Ads");
  bonus.push_back("Panel/Button_Close");
  rows.push_back({TemplatePool::POPUP_LASTCHANCE, bonus, "", openClose});
  rows.push_back({TemplatePool::POPUP_LASTCHANCE_BUTTON,
                  {"Frame_Gift", "Frame_Gift/Particle_Gift", "Frame_Gift/Button_Gift"},
                  "",
                  {"PopupOpenImmediate"}});
  rows.push_back(
      {TemplatePool::POPUP_LASTCHANCE_BUTTON, {}, "Frame_Gift/Button_Gift", {"UIGiftClose"}});
  // There are two ways to close, and both states must exist besides PopupClosed.
  rows.push_back({TemplatePool::POPUP_GET_ITEM,
                  {"Image_Black", "Image_Black/Inventory", "Image_Black/Inventory/Coin/Text_Count"},
                  "",
                  {"UIGetItemOpen", "UIGetItemClose", "UIGetItemCloseInventory", "PopupClosed"}});
  // The settings popups.
  rows.push_back(
      {TemplatePool::POPUP_OPTION,
       {"Panel/Button_Sound", "Panel/Button_Push", "Panel/Button_Language", "Panel/Button_Help",
        "Panel/Button_Leaderboard", "Panel/Button_Exit", "Panel/Button_Close"},
       "",
       openClose});
  rows.push_back(
      {TemplatePool::POPUP_PAUSE,
       {"Area_Pause/Area_Stage/Text_Stage", "Area_Pause/Button_Replay", "Area_Pause/Button_Menu",
        "Area_Pause/Button_Sound", "Area_Pause/Button_Help", "Area_Pause/Button_Store",
        "Area_Pause/Button_Mission", "Area_Pause/Button_DailyBonus", "Area_Pause/Button_Close"},
       "",
       openClose});
  rows.push_back({TemplatePool::POPUP_LANGUAGE,
                  {"Panel/Area_Language/Buttons", "Panel/Button_Close"},
                  "",
                  openClose});
  rows.push_back(
      {TemplatePool::POPUP_HELP,
       {"Area_Help/Content", "Panel/Button_Prev", "Panel/Button_Next", "Panel/Button_Close"},
       "",
       openClose});
  rows.push_back(
      {TemplatePool::POPUP_EXIT, {"Panel/Button_Exit", "Panel/Button_Close"}, "", openClose});
  rows.push_back({TemplatePool::POPUP_TERM,
                  {"Panel/Button_Agree1", "Panel/Button_Agree1/Image_Check1", "Panel/Button_Agree2",
                   "Panel/Button_Agree2/Image_Check2"},
                  "",
                  {}});
  std::vector<std::string> cards = {"Panel/Button_Close"};
  // Gives the five cards Tutorial_3 to Tutorial_7; the number in the name is the stage, not a
  // position in the list.
  for (int stage = 3; stage <= 7; ++stage)
    cards.push_back("Panel/Tutorial_" + std::to_string(stage));
  rows.push_back({TemplatePool::POPUP_TUTORIAL, cards, "", immediate});
  // The layer, and the pieces of the field and of the stage select built from templates.
  rows.push_back({TemplatePool::POPUP_CANVAS, {}, "", {}});
  rows.push_back({TemplatePool::PARTICLE_SHOCKITEM, {}, "", {}});
  // The name comes from the menu's content code and not from TemplatePool's constants, but it is
  // looked up in the same pool.
  rows.push_back({content::kEventButton,
                  {"Image_Button", "Image_Button/Image_Event", "Image_Button/Text_Stage"},
                  "",
                  {}});
  return rows;
}

TEST(TemplateTableTest, EveryTemplateHasTheChildrenAndStatesTheGameLooksFor) {
  AppWorld app;
  TemplatePool& pool = TemplatePool::Instance();
  for (const TemplateRow& row : Rows()) {
    // Adds the template's name to any failure in this pass of the loop, including the controller
    // check below, which has no message of its own.
    SCOPED_TRACE(row.name);
    const engine::Node* t = pool.Get(row.name);
    // The pointer is used right after, so this has to stop the test. The child and state checks
    // use EXPECT instead, so one run lists every missing name of a template.
    ASSERT_NE(t, nullptr) << "no template " << row.name;
    for (const std::string& path : row.children)
      EXPECT_NE(t->FindPath(path), nullptr) << row.name << " has no " << path;
    if (row.states.empty()) continue;
    // An empty path stands for the root itself, so the template is used directly without a path
    // lookup.
    const engine::Node* animated = row.animated.empty() ? t : t->FindPath(row.animated);
    ASSERT_NE(animated, nullptr) << row.animated;
    const auto* animator = animated->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << row.name << "/" << row.animated << " has no animator";
    ASSERT_NE(animator->Controller(), nullptr);
    // Find gives an index, and 0 is a valid one, so the check is for 0 or more; a negative result
    // means the controller has no such state.
    for (const std::string& state : row.states)
      EXPECT_GE(animator->Controller()->Find(state), 0) << row.name << " has no state " << state;
  }
}

// The stage's HUD: every animated part its code plays a state on has that state (the bars
// opening and closing, the speed and rewind effects, the highlighted buttons, the shock
// charge, skill 3's blocks, the score board's stars).
TEST(TemplateTableTest, TheHudHasTheStatesItsCodePlays) {
  AppWorld app;
  // Has to be set before the scene opens: with stage 0 the Game scene falls back to Splash, and
  // past the last stage to Menu, and the HUD paths below would not be there.
  app.gd().NowStage = 2;
  app.Open("Game");
  app.Frames(2);
  const std::vector<std::string> bar = {"UIGameOpen", "UIGameClose"};
  const std::vector<std::string> highlight = {"Normal", "Highlighted"};
  // These paths are looked up in the open scene, not below a template's root. Every entry needs an
  // animator, as there is no skip for an empty state list here.
  const std::vector<std::pair<std::string, std::vector<std::string>>> parts = {
      {"HUD/SkillUI", bar},
      {"HUD/GameUI", bar},
      {"HUD/SkillUI/Button_Special", highlight},
      {"HUD/SkillUI/Button_Special/Particle_Shock", {"UIGameShock", "SetShockBall"}},
      {"HUD/SkillUI/Button_Skill3/Image_Blocks",
       {"UIGameSkill3R", "UIGameSkill3L", "Skill3EndR", "Skill3EndL"}},
      {"HUD/GameUI/Button_EndMove", highlight},
      {"HUD/GameUI/Effect_Speed", {"UIFaster_1", "UIFaster_2", "UISlower_1", "UISlower_2"}},
      {"HUD/GameUI/Effect_Clock", {"UIRewind"}},
      {"Image_Frame/Image_Guide_1", {"UIScoreOn", "UIScoreOff"}},
      {"Image_Frame/Image_Guide_3", {"UIScoreOn", "UIScoreOff"}},
  };
  for (const auto& [path, states] : parts) {
    SCOPED_TRACE(path);
    engine::Node* n = app.Find(path);
    // Ends the test at the first missing part, so later entries go unchecked until it is found;
    // missing states are all collected.
    ASSERT_NE(n, nullptr) << "no " << path;
    const auto* animator = n->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << path << " has no animator";
    ASSERT_NE(animator->Controller(), nullptr);
    for (const std::string& state : states)
      EXPECT_GE(animator->Controller()->Find(state), 0) << path << " has no state " << state;
  }
}

}  // namespace
}  // namespace app::testing
