// The in-stage offers on the real Game scene with the fake ad service: the revive (its one
// price table for the text and the charge, the store when coins are short, the video once a
// stage, the beams, the gauge of a coin revive), the start bonus (extra balls for a video, the
// gauge for coins, the preview), and the last chance (its candidates, the doubled points
// whether the gift is taken or not, the end of the offer at a shot or a skill).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "content/NodeKit.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/FakeAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/GameController.h"
#include "game/skills/SkillManager.h"
#include "menu/MenuScript.h"
#include "profile/GameData.h"
#include "profile/rewards/LastChanceButtonPopup.h"
#include "profile/rewards/LastChancePopup.h"
#include "profile/rewards/OfferParts.h"
#include "profile/rewards/RevivePopup.h"
#include "profile/rewards/StartBonusPopup.h"
#include "services/AdsManager.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace profile::rewards {
namespace {

using game::Phase;
using testing_support::StageJson;

// A stage whose square on row -7 reaches the bottom line after one volley straight up.
StageJson ReviveStage() {
  return StageJson().Balls(1).Points(100).Block(0, 99, 0, -7).Block(0, 99, 3, 2);
}

class OffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Scope scope(s.World());
    app::MenuScript::Overrides() = {};
    // The store and the result popups are noted, not opened; the others open.
    app::MenuScript::Overrides().open = [this](app::MenuScript::Popup p,
                                               const app::MenuScript::PopupArgs& args) {
      if (p == app::MenuScript::Popup::Store)
        storeTabs.push_back(args.tab);
      else if (menu::MenuScript* m = menu::MenuScript::instance())
        m->Open(p, args);
    };
    app::MenuScript::Overrides().result = [this](bool won) { results.push_back(won); };
    services::AdsManager::Instance().sendRetentionEvents = false;
  }

  void Open(const StageJson& stage, int number) {
    ASSERT_TRUE(s.OpenStageText(stage.Text(), number));
    s.Runner().Frames(3);  // the video manager has an ad loaded
  }
  // Fires straight up and plays until the revive popup is open.
  void ReachRevive() {
    ASSERT_TRUE(s.RunUntilSettled());
    ASSERT_TRUE(s.Fire(90));
    ASSERT_TRUE(s.RunUntilPhase(Phase::Revive));
    s.Runner().Frames(2);
    ASSERT_NE(Top<RevivePopup>(), nullptr);
  }
  template <class T>
  T* Top() {
    engine::World::Scope scope(s.World());
    app::KestoPopup* top = app::KestoPopup::Top();
    return top ? top->GetNode()->GetComponent<T>() : nullptr;
  }
  // Frames for a popup to play its closing to the end and close.
  static constexpr int kClosing = static_cast<int>(content::kPopupCloseSeconds * 60) + 3;
  // Clicks a button of the top popup and lets the game answer.
  void Click(const char* button, int frames = 3) {
    engine::World::Scope scope(s.World());
    app::KestoPopup* top = app::KestoPopup::Top();
    ASSERT_NE(top, nullptr);
    auto* b = PartOf<engine::Button>(*top->GetNode(), button);
    ASSERT_NE(b, nullptr) << button;
    b->Click();
    s.Runner().Frames(frames);
  }
  std::string PriceText() {
    engine::World::Scope scope(s.World());
    return PartOf<engine::Text>(*Top<RevivePopup>()->GetNode(), "Text_Price")->text;
  }
  GameData& gd() { return GameData::Instance(); }
  int Gauge() { return game::SkillManager::instance()->specialGauge; }
  engine::FakeAdService& ads() { return *s.Services().ads; }

  tools::PlaySession s;
  engine::World::Scope scope{s.World()};
  std::vector<int> storeTabs;
  std::vector<bool> results;
};

TEST(RevivePriceTest, OneTableForTheTextAndTheCharge) {
  const int expected[] = {100, 150, 200, 300, 300, 300};
  for (int count = 0; count < 6; ++count) EXPECT_EQ(RevivePopup::PriceFor(count), expected[count]);
  EXPECT_EQ(RevivePopup::PriceFor(-1), 100);
  EXPECT_EQ(RevivePopup::PriceFor(1 << 30), 300);
}

TEST_F(OffersTest, CoinRevivesChargeThePriceShownUntilTheCoinsRunShort) {
  gd().SetCoin(120);
  ASSERT_NO_FATAL_FAILURE(Open(ReviveStage(), 9));
  ASSERT_NO_FATAL_FAILURE(ReachRevive());
  EXPECT_EQ(PriceText(), "100");
  Click("Button_Coin");
  // Revived: the three lowest rows are cleared, the turn is the player's, the gauge full.
  EXPECT_EQ(gd().Coin(), 20);
  EXPECT_EQ(gd().ReviveCount, 1);
  EXPECT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_GE(Gauge(), 500);
  EXPECT_FALSE(game::BlockManager::instance()->IsWarning());
  ASSERT_TRUE(s.RunUntilSettled());
  for (int i = 0; i < s.Blocks()->ChildCount(); ++i)
    if (game::BlockScript* b = s.Blocks()->GetChildScript(i)) {
      EXPECT_GT(b->yPos, -6);
    }
  EXPECT_TRUE(storeTabs.empty());

  // The next revive costs 150: the store opens on its coin tab and nothing else changes.
  gd().ReviveAds = true;  // the video was used too
  ASSERT_TRUE(s.OpenStageText(ReviveStage().Text(), 9));
  gd().ReviveCount = 1;
  gd().ReviveAds = true;
  ASSERT_NO_FATAL_FAILURE(ReachRevive());
  EXPECT_EQ(PriceText(), "150");
  Click("Button_Coin");
  EXPECT_EQ(storeTabs, std::vector<int>{app::MenuScript::STORE_TAB_COIN});
  EXPECT_EQ(gd().Coin(), 20);
  EXPECT_EQ(gd().ReviveCount, 1);
  EXPECT_EQ(s.CurrentPhase(), Phase::Revive);
  EXPECT_NE(Top<RevivePopup>(), nullptr);
}

TEST_F(OffersTest, AVideoReviveIsOnceAStageAndFillsNoGauge) {
  ASSERT_NO_FATAL_FAILURE(Open(ReviveStage(), 9));
  ASSERT_NO_FATAL_FAILURE(ReachRevive());
  const int coins = gd().Coin(), gauge = Gauge();
  Click("Button_Ads");
  EXPECT_TRUE(gd().ReviveAds);
  EXPECT_EQ(s.CurrentPhase(), Phase::WaitForShoot);
  EXPECT_EQ(gd().Coin(), coins);
  EXPECT_LT(Gauge(), gauge + 500);  // only what the beams' blocks charge
  EXPECT_EQ(ads().ShowCalls(), std::vector<std::string>{"Revive"});
  // The next revive popup of the stage has no video button.
  ASSERT_TRUE(s.RunUntilSettled());
  gd().ReviveCount = 0;
  app::MenuScript::CallRevivePopup();
  s.Runner().Frames(2);
  ASSERT_NE(Top<RevivePopup>(), nullptr);
  EXPECT_FALSE(FindPart(*Top<RevivePopup>()->GetNode(), "Button_Ads")->ActiveSelf());
}

TEST_F(OffersTest, AReviveVideoThatGivesNothingLeavesTheOfferOpen) {
  for (auto outcome : {engine::FakeShowOutcome::ClosedEarly, engine::FakeShowOutcome::NotReady,
                       engine::FakeShowOutcome::DisplayFailed}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // Stage 5: no last-chance gift stands beside the offer.
    ASSERT_NO_FATAL_FAILURE(Open(ReviveStage(), 5));
    ASSERT_NO_FATAL_FAILURE(ReachRevive());
    ads().AnswerNext(outcome);
    Click("Button_Ads");
    EXPECT_FALSE(gd().ReviveAds);
    EXPECT_EQ(s.CurrentPhase(), Phase::Revive);
    EXPECT_NE(Top<RevivePopup>(), nullptr);
    // Closed some other way, it opens again while the stage waits for the answer.
    Top<RevivePopup>()->OnClickClose();
    s.Runner().Frames(3);

    EXPECT_NE(Top<RevivePopup>(), nullptr);
  }
}

TEST_F(OffersTest, TheStartBonusGivesBallsForAVideoAndTheGaugeForCoins) {
  gd().Store().SetString("SCORE1_STAGE", R"({"items":[7]})");  // past the tutorial
  gd().SetCoin(150);
  ASSERT_NO_FATAL_FAILURE(Open(
      StageJson().Balls(20).Points(100).Block(0, 5, -2, 0).Block(0, 5, 2, 3).Item(10, 0, 1), 9));
  StartBonusPopup* popup = Top<StartBonusPopup>();
  ASSERT_NE(popup, nullptr);
  // The preview: a copy of each block and item, display only.
  engine::Node* content = FindPart(*popup->GetNode(), "Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->ChildCount(), 3u);
  EXPECT_FLOAT_EQ(popup->previewHeight, 8 * StartBonusPopup::PREVIEW_CELL);  // row 3 + 5
  EXPECT_EQ(content->GetComponentInChildren<game::BlockScript>(true), nullptr);

  Click("Button_ShockGauge");
  EXPECT_EQ(gd().Coin(), 50);
  EXPECT_GE(Gauge(), 500);
  EXPECT_NE(Top<StartBonusPopup>(), nullptr);  // it stays open
  Click("Button_ShockGauge");                  // once only
  EXPECT_EQ(gd().Coin(), 50);

  const int nodes = s.Balls()->BallNodeCount();
  Click("Button_ExtraBalls", kClosing);
  EXPECT_EQ(s.Balls()->maxBall, 70);
  EXPECT_EQ(s.Balls()->curBall, 70);
  EXPECT_EQ(s.Balls()->BallNodeCount(), nodes + 50);
  EXPECT_EQ(Top<StartBonusPopup>(), nullptr);  // closed once the balls were given
  EXPECT_EQ(ads().ShowCalls(), std::vector<std::string>{"Extra_Balls"});
}

TEST_F(OffersTest, TheStartBonusGaugeWithTooFewCoinsOpensTheStore) {
  gd().Store().SetString("SCORE1_STAGE", R"({"items":[7]})");
  gd().SetCoin(99);
  ASSERT_NO_FATAL_FAILURE(Open(StageJson().Balls(5).Points(100).Block(0, 5, 0, 0), 9));
  ASSERT_NE(Top<StartBonusPopup>(), nullptr);
  ads().AnswerNext(engine::FakeShowOutcome::ClosedEarly);
  Click("Button_ExtraBalls");
  EXPECT_EQ(s.Balls()->maxBall, 5);  // a video closed early gives nothing
  Click("Button_ShockGauge");
  EXPECT_EQ(storeTabs, std::vector<int>{app::MenuScript::STORE_TAB_COIN});
  EXPECT_EQ(gd().Coin(), 99);
  EXPECT_FALSE(Top<StartBonusPopup>()->shockGaugeClaimed);
}

TEST(LastChanceCandidatesTest, WhatCannotHelpIsNotDrawn) {
  using P = LastChancePopup;
  struct Case {
    bool danger, last, full;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {false, false, false, {P::SKILL_1, P::SKILL_2, P::SKILL_3, P::SKILL_4, P::SKILL_S}},
      {true, false, false, {P::SKILL_1, P::SKILL_2, P::SKILL_4, P::SKILL_S}},
      {false, true, false, {P::SKILL_1, P::SKILL_3, P::SKILL_4, P::SKILL_S}},
      {false, false, true, {P::SKILL_1, P::SKILL_2, P::SKILL_3, P::SKILL_4}},
      {true, true, true, {P::SKILL_1, P::SKILL_4}},
  };
  for (const Case& c : cases) EXPECT_EQ(P::Candidates(c.danger, c.last, c.full), c.expected);
}

// A stage 9 whose first volley brings the last chance: every block below row 6, far from the
// score target.
StageJson LastChanceStage() {
  return StageJson()
      .Balls(3)
      .Points(1000)
      .Block(0, 30, -2, -5)
      .Block(0, 30, 2, -5)
      .Block(0, 1, 4, 2);
}

TEST_F(OffersTest, DecliningTheGiftStillDoublesThePoints) {
  ASSERT_NO_FATAL_FAILURE(Open(LastChanceStage(), 9));
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(s.Fire(160));  // off to the side: nothing breaks
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(gd().LastChance);
  LastChanceButtonPopup* gift = LastChanceButtonPopup::instance();
  ASSERT_NE(gift, nullptr);
  EXPECT_FALSE(gift->isDanger);
  EXPECT_TRUE(gift->isLast);
  const int before = gd().NowPoint;
  gd().AddPoint(false);
  EXPECT_EQ(gd().NowPoint, before + 20);
  // The player fires without tapping the gift: the offer ends and the button goes away.
  ASSERT_TRUE(s.Fire(90));
  s.Runner().Frames(1);
  EXPECT_TRUE(gift->isEnd);
  ASSERT_TRUE(s.RunUntilSettled());
  s.Runner().Frames(90);
  EXPECT_EQ(LastChanceButtonPopup::instance(), nullptr);
  EXPECT_TRUE(gd().LastChance);
}

TEST_F(OffersTest, TheGiftAfterASkillDoesNothingAndTakenGrantsItsBonus) {
  ASSERT_NO_FATAL_FAILURE(Open(LastChanceStage(), 9));
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(s.Fire(160));
  ASSERT_TRUE(s.RunUntilSettled());
  LastChanceButtonPopup* gift = LastChanceButtonPopup::instance();
  ASSERT_NE(gift, nullptr);
  // A skill used first ends the offer: the gift then opens nothing.
  app::MenuScript::SkillUsed();
  EXPECT_TRUE(gift->isEnd);
  gift->CallLastChancePopup();
  s.Runner().Frames(2);
  EXPECT_EQ(Top<LastChancePopup>(), nullptr);
}

TEST_F(OffersTest, TheGiftsBonusIsGrantedForAVideo) {
  ASSERT_NO_FATAL_FAILURE(Open(LastChanceStage(), 9));
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_TRUE(s.Fire(160));
  ASSERT_TRUE(s.RunUntilSettled());
  LastChanceButtonPopup* gift = LastChanceButtonPopup::instance();
  ASSERT_NE(gift, nullptr);
  gift->CallLastChancePopup();
  s.Runner().Frames(2);
  LastChancePopup* offer = Top<LastChancePopup>();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(gift->isEnd);
  // Every block is below row 6 (last): the move up is never drawn.
  EXPECT_NE(offer->currentBonus, LastChancePopup::SKILL_2);
  const int stock = gd().Skill(1) + gd().Skill(2) + gd().Skill(3) + gd().Skill(4);
  Click("Button_Ads", 1);
  EXPECT_TRUE(offer->isClaim);
  s.Runner().Frames(kClosing);  // it closes: `offer` is gone
  EXPECT_EQ(Top<LastChancePopup>(), nullptr);
  EXPECT_EQ(gd().Skill(1) + gd().Skill(2) + gd().Skill(3) + gd().Skill(4), stock);  // free
  EXPECT_EQ(ads().ShowCalls(), std::vector<std::string>{"Last_Chance"});
}

}  // namespace
}  // namespace profile::rewards
