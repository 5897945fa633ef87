// The tutorial of stages 1 to 7 on the real Game scene: the idle aiming hint of stages 1 and
// 2 that stops while the player drags and comes back when the drag is let go; the card of
// stages 3 to 7 that stops the game until it is closed and then starts the hint; the hand on
// the power's button shown exactly while the button can be pressed; the overlay gone with
// the first volley, and the warning when that volley was fired without the power; the card
// of any other stage removing itself; and the seven stages the game ships, each won by the
// bot, which uses the stage's power as the hand shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/MessagePopup.h"
#include "app/TemplatePool.h"
#include "content/SettingsTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/Define.h"
#include "game/field/GameController.h"
#include "game/tutorial/TutorialScript.h"
#include "game/ui/UIManager.h"
#include "menu/SettingsPopups.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"

namespace game {
namespace {

using app::KestoPopup;
using testing_support::StageJson;
using tools::PlaySession;

// A session that builds the tutorial's overlay, as the game does for a player.
class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() { session.World().Ext<content::GameSceneOptions>().tutorial = true; }

  void Open(const StageJson& stage, int number) {
    ASSERT_TRUE(session.OpenStageText(stage.Text(), number));
    session.Runner().Frames(2);
  }
  TutorialScript* Tutorial() { return TutorialScript::instance(); }
  engine::Node* Overlay(const std::string& path) {
    engine::Node* root = session.World().SceneRoot().Find("Tutorial");
    return root && !root->IsDestroyed() ? (path.empty() ? root : root->FindPath(path)) : nullptr;
  }
  std::string OverlayState() {
    engine::Node* n = Overlay("");
    auto* a = n ? n->GetComponent<engine::Animator>() : nullptr;
    return a ? a->CurrentState() : "";
  }
  menu::TutorialPopup* Card() { return dynamic_cast<menu::TutorialPopup*>(KestoPopup::Top()); }
  // The card's button, tapped as the player taps it.
  void CloseCard() {
    menu::TutorialPopup* card = Card();
    ASSERT_NE(card, nullptr);
    engine::Node* close = card->GetNode()->FindPath("Panel/Button_Close");
    ASSERT_NE(close, nullptr);
    session.Runner().TapScene(close->ScenePosition().xy());
    // Its closing motion plays out in a few frames.
    session.Runner().RunUntil([&] { return Card() == nullptr; }, 60);
  }
  bool Settle() {
    return session.Runner().RunUntil(
        [&] { return session.CurrentPhase() == Phase::WaitForShoot && session.ReadyToAim(); },
        60 * 30);
  }
  bool HandShown(int stage) {
    engine::Node* hand = Overlay("Tutorial_" + std::to_string(stage) + "/Image_Hand");
    return hand && hand->ActiveInHierarchy();
  }

  PlaySession session{7};
  engine::World::Scope scope{session.World()};
};

const StageJson kOneBlock = StageJson().Balls(3).Points(50).Block(0, 20, 0, 3);

TEST_F(TutorialTest, TheAimingHintStopsWhileThePlayerDragsAndGoesWithTheFirstVolley) {
  Open(kOneBlock, 1);
  ASSERT_NE(Tutorial(), nullptr);
  EXPECT_TRUE(Overlay("Tutorial_1")->ActiveSelf());
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  EXPECT_EQ(OverlayState(), "Tutorial_1");
  EXPECT_TRUE(Overlay("Tutorial_1/Image_Finger")->ActiveInHierarchy());
  // A drag stops the hint; let go below the launcher it fires nothing and the hint is back.
  session.PressAt(60);
  session.Runner().Frames(1);
  ASSERT_EQ(session.CurrentPhase(), Phase::PrepareShoot);
  EXPECT_EQ(OverlayState(), "Default");
  EXPECT_FALSE(Overlay("Tutorial_1/Image_Finger")->ActiveInHierarchy());
  session.Runner().PressScene({0, -640});  // the finger moves below the launch line
  session.Runner().Frames(1);
  session.Runner().Release();
  session.Runner().Frames(2);
  ASSERT_EQ(session.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(OverlayState(), "Tutorial_1") << "the hint starts again";
  // The first volley takes the overlay away for good.
  ASSERT_TRUE(session.Fire(70));
  session.Runner().Frames(2);
  EXPECT_EQ(Overlay(""), nullptr);
  EXPECT_EQ(Tutorial(), nullptr);
}

TEST_F(TutorialTest, StageTwoPlaysItsOwnHintWithoutACard) {
  Open(kOneBlock, 2);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  EXPECT_EQ(OverlayState(), "Tutorial_2");
  EXPECT_TRUE(Overlay("Tutorial_1/Text_Combo")->ActiveInHierarchy());
  EXPECT_FALSE(Overlay("Tutorial_1/Text_Aim")->ActiveInHierarchy());
}

TEST_F(TutorialTest, TheCardStopsTheStageAndItsCloseStartsTheHand) {
  // Blocks of 2 and more: skill 1 can act on them.
  Open(StageJson().Balls(3).Points(50).Block(0, 20, 0, 3).Block(0, 9, 2, 3), 4);
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->GetNode()->FindPath("Panel/Tutorial_4")->ActiveSelf());
  EXPECT_FALSE(Card()->GetNode()->FindPath("Panel/Tutorial_5")->ActiveSelf());
  EXPECT_TRUE(Overlay("Tutorial_4")->ActiveSelf());
  EXPECT_EQ(session.World().TimeScale(), 0) << "the game waits while the card is read";
  session.Runner().Frames(30);
  EXPECT_FALSE(Tutorial()->isReady);
  EXPECT_FALSE(HandShown(4));
  CloseCard();
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(session.World().TimeScale(), 1);
  EXPECT_TRUE(Tutorial()->isReady);
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  EXPECT_EQ(OverlayState(), "Tutorial_4");
  EXPECT_TRUE(HandShown(4)) << "skill 1 can be pressed while aiming";
  EXPECT_FALSE(HandShown(5));
}

TEST_F(TutorialTest, TheHandShowsOnlyWhileItsButtonCanBePressed) {
  // Only one-life blocks: skill 1 has nothing to halve, its button stays off.
  Open(StageJson().Balls(3).Points(50).Block(0, 1, 0, 3).Block(0, 1, 3, 3), 4);
  CloseCard();
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  ASSERT_FALSE(UIManager::instance()->nSkill[0].btnSkill->interactable);
  EXPECT_FALSE(HandShown(4));
  // Stage 6: the wall's two cells free, the hand is up; with a block on one, it is not.
  Open(StageJson().Balls(3).Points(50).Block(0, 9, 0, 3), 6);
  CloseCard();
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  EXPECT_TRUE(HandShown(6));
  Open(StageJson().Balls(3).Points(50).Block(0, 9, 0, 3).Block(15, 1, 3, -8), 6);
  CloseCard();
  ASSERT_TRUE(Settle());
  session.Runner().Frames(1);
  EXPECT_FALSE(HandShown(6));
}

TEST_F(TutorialTest, AFirstVolleyWithoutThePowerIsReminded) {
  struct Case {
    bool usePower;
    bool warned;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usePower ? "power used" : "power not used");
    Open(StageJson().Balls(3).Points(50).Block(0, 20, 0, 3).Block(0, 9, 2, 3), 4);
    CloseCard();
    ASSERT_TRUE(Settle());
    session.Runner().Frames(1);
    if (c.usePower) {
      UIManager::instance()->nSkill[0].btnSkill->Click();  // the player's tap on skill 1
      session.Runner().Frames(2);
      ASSERT_TRUE(Tutorial()->powerUsed);
      ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(session.Fire(80));
    session.Runner().Frames(3);
    auto* message = dynamic_cast<app::MessagePopup*>(KestoPopup::Top());
    EXPECT_EQ(message != nullptr, c.warned);
    if (message) {
      auto* text = message->GetNode()->GetComponentInChildren<engine::Text>(true);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text, Define::TUTORIAL_WARNING_SKILL_1) << "without a table, the game's own";
    }
    EXPECT_EQ(Overlay(""), nullptr);
    session.Runner().Frames(120);
  }
}

TEST_F(TutorialTest, TheOverlayDependsOnlyOnTheStageNumber) {
  // The tutorial is over (stage 7 has stars), and stage 5 is played again: the card and the
  // overlay still come; past stage 7 there is neither.
  profile::GameData& gd = profile::GameData::Instance();
  gd.Store().SetString("SCORE3_STAGE", R"({"items":[1,2,3,4,5,6,7]})");
  Open(kOneBlock, 5);
  EXPECT_NE(Card(), nullptr);
  EXPECT_NE(Tutorial(), nullptr);
  Open(kOneBlock, 8);
  session.Runner().Frames(1);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(Overlay(""), nullptr);
}

TEST_F(TutorialTest, TheCardOfAStageWithoutAPowerRemovesItself) {
  Open(kOneBlock, 9);
  for (int stage : {2, 8}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    profile::GameData::Instance().NowStage = stage;
    auto* card = KestoPopup::Create<menu::TutorialPopup>(
        app::TemplatePool::Instance().Get(app::TemplatePool::POPUP_TUTORIAL),
        KestoPopup::PopupCanvas());
    // Its node goes at the end of the frame; it never joins the stack.
    EXPECT_TRUE(!card || card->GetNode()->IsDestroyed());
    session.Runner().Frames(2);
    EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
    EXPECT_EQ(session.World().SceneRoot().FindPath("Canvas_Popup/TutorialPopup"), nullptr);
    EXPECT_EQ(session.World().TimeScale(), 1);
  }
}

std::string ShippedStage(int n) {
  std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "assets" / "Stages" /
                   ("stage" + std::to_string(n) + ".json"));
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TutorialStagesTest, TheBotWinsEachUsingItsPowerFirst) {
  for (int n = 1; n <= Define::TUTORIAL_STAGE; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    tools::SimOptions o;
    o.stageText = ShippedStage(n);
    ASSERT_FALSE(o.stageText.empty());
    o.stageNumber = n;
    o.bot = true;
    o.dump = true;
    std::ostringstream out;
    tools::SimResult r = tools::RunSimulation(o, out);
    EXPECT_TRUE(r.won) << r.phase;
    EXPECT_GE(r.stars, 1);
    EXPECT_TRUE(r.violations.empty()) << r.violations.front();
    EXPECT_TRUE(r.refusals.empty()) << r.refusals.front();
    // The field once the power has acted, before any volley; the power is free here.
    const std::string dump = out.str();
    const auto first = nlohmann::json::parse(dump.substr(0, dump.find('\n')));
    EXPECT_EQ(first["stock"], nlohmann::json::parse("[2,2,2,2]"));
    int most = 0, skillBlocks = 0;
    for (const auto& b : first["blocks"]) {
      most = std::max(most, b["life"].get<int>());
      skillBlocks += b["type"] == "Skill";
    }
    switch (n) {
      case Define::TUTORIAL_STAGE_SHOCK_BALL:
        EXPECT_EQ(first["ballType"], "Shock");
        break;
      case Define::TUTORIAL_STAGE_SKILL_1:
        EXPECT_LE(most, 18) << "every block halved";
        break;
      case Define::TUTORIAL_STAGE_SKILL_2:
        EXPECT_LT(most, 80) << "the top row lifted off the field";
        break;
      case Define::TUTORIAL_STAGE_SKILL_3:
        EXPECT_EQ(skillBlocks, 4) << "the safety wall";
        break;
      case Define::TUTORIAL_STAGE_SKILL_4:
        EXPECT_LT(most, 60) << "the beam took the tough column";
        break;
      default:
        EXPECT_EQ(first["ballType"], "Normal") << "nothing to press in stages 1 and 2";
    }
  }
}

}  // namespace
}  // namespace game
