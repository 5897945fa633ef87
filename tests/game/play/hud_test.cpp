// The in-game HUD on the real Game scene, used through its buttons: the bars taking turns,
// the volley controls (speed, focus, end of the volley) and their states, the rewind with its
// price, the buttons' glows, the score board's star marks, the result popups' score panel and
// stars, the white flash, and rewards flying into the HUD's counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "audio/SFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/GameController.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"
#include "game/skills/InventoryScript.h"
#include "game/skills/SkillManager.h"
#include "game/ui/GaugeScript.h"
#include "game/ui/ScoreScript.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "profile/ResultPopup.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"
#include "ui/effects/ButtonGlow.h"
#include "ui/effects/GetItemPopup.h"
#include "ui/effects/StarScoreScript.h"

namespace game {
namespace {

using profile::GameData;
using testing_support::StageJson;
using tools::PlaySession;

constexpr int kCircle = 1, kBall1 = 10;

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::MenuScript::Overrides() = {};
    app::MenuScript::Overrides().open = [this](app::MenuScript::Popup popup,
                                               const app::MenuScript::PopupArgs& args) {
      if (popup == app::MenuScript::Popup::Store) storeTabs.push_back(args.tab);
    };
  }
  void TearDown() override { app::MenuScript::Overrides() = {}; }
  void Open(const StageJson& stage, int number = 8) {
    session.Services().localization->SetText("Score_X", "English", "Score");
    ASSERT_TRUE(session.OpenStageText(stage.Text(), number));
    ASSERT_TRUE(session.RunUntilSettled());
  }
  GameData& gd() { return GameData::Instance(); }
  UIManager& ui() { return *UIManager::instance(); }
  GameController& gc() { return *session.Controller(); }
  // A long volley: many balls, a block that keeps them busy.
  StageJson LongVolley() { return StageJson().Balls(30).Block(kCircle, 999, 0, 3); }

  std::vector<int> storeTabs;
  PlaySession session;
};

TEST_F(HudTest, TheBarsTakeTurnsWithTheVolley) {
  Open(LongVolley());
  EXPECT_TRUE(ui().SkillUI->ActiveSelf());
  EXPECT_FALSE(ui().GameUI->ActiveSelf());
  ASSERT_TRUE(session.Fire(80));
  EXPECT_EQ(ui().uiType, UIType::Game);
  EXPECT_TRUE(ui().GameUI->ActiveSelf());
  EXPECT_EQ(ui().GameUI->GetComponent<engine::Animator>()->CurrentState(), "UIGameOpen");
  session.Runner().Frames(20);
  EXPECT_FALSE(ui().SkillUI->ActiveSelf()) << "closed and put away";
  EXPECT_TRUE(ui().gameControl.btnEndMove->interactable);
  ui().gameControl.btnEndMove->Click();
  EXPECT_EQ(gc().GetPhase(), Phase::WaitForGroup);
  EXPECT_FALSE(ui().gameControl.btnEndMove->interactable);
  EXPECT_FALSE(ui().gameControl.btnRewind->interactable);
  ASSERT_TRUE(session.RunUntilSettled(300)) << "every ball comes home at once";
  EXPECT_EQ(ui().uiType, UIType::Skill);
  session.Runner().Frames(20);
  EXPECT_TRUE(ui().SkillUI->ActiveSelf());
  EXPECT_FALSE(ui().GameUI->ActiveSelf());
}

TEST_F(HudTest, SpeedButtonsFollowTheSpeed) {
  Open(LongVolley());
  ASSERT_TRUE(session.Fire(80));
  TimeControl& t = ui().timeControl;
  struct Step {
    engine::Button* press;
    float speed;
    bool slower, faster;
    const char* effect;
  } steps[] = {
      {nullptr, 1, false, true, ""},
      {t.btnFaster.Get(), 2, true, true, "UIFaster_1"},
      {t.btnFaster.Get(), 3, true, false, "UIFaster_2"},  // a quick second press restarts it
      {t.btnSlower.Get(), 2, true, true, "UISlower_1"},
      {t.btnSlower.Get(), 1, false, true, "UISlower_2"},
  };
  for (const Step& s : steps) {
    if (s.press) s.press->Click();
    EXPECT_EQ(gc().GetTimeScale(), s.speed);
    EXPECT_EQ(t.btnSlower->interactable, s.slower) << s.speed;
    EXPECT_EQ(t.btnFaster->interactable, s.faster) << s.speed;
    if (*s.effect) {
      EXPECT_EQ(t.aniEffect->CurrentState(), s.effect);
    }
    session.Runner().Frames(1);
    EXPECT_EQ(t.objScale1->ActiveSelf(), s.speed == 1);
    EXPECT_EQ(t.objScale2->ActiveSelf(), s.speed == 2);
    EXPECT_EQ(t.objScale3->ActiveSelf(), s.speed == 3);
  }
  // The toggle switches the automatic speed-up off and on; the ring shows its timer.
  EXPECT_TRUE(gc().GetUseTimeScale());
  EXPECT_TRUE(t.objPause->ActiveSelf());
  t.btnToggle->Click();
  session.Runner().Frames(1);
  EXPECT_FALSE(gc().GetUseTimeScale());
  EXPECT_TRUE(t.objPlay->ActiveSelf());
  EXPECT_FALSE(t.objPause->ActiveSelf());
  // The ring is drawn from the timer as the frame begins: a frame's time behind at most.
  const float frame = 0.125f / 60;
  EXPECT_NEAR(t.imgTimer->fillAmount, 1 - gc().GetWaitTime() * 0.125f, frame * 1.01f);
  t.btnToggle->Click();
  session.Runner().Frames(60);
  EXPECT_NEAR(t.imgTimer->fillAmount, 1 - gc().GetWaitTime() * 0.125f, frame * 1.01f);
  EXPECT_GT(t.imgTimer->fillAmount, 0.1f) << "a second of the eight has run";
}

TEST_F(HudTest, FocusOnlyDuringAVolleyTintsTheField) {
  Open(LongVolley());
  GameControl& g = ui().gameControl;
  ui().ChangeFocusTime();  // while aiming: nothing
  EXPECT_FALSE(gc().isFocusTime);
  ASSERT_TRUE(session.Fire(80));
  ASSERT_TRUE(g.btnFocus->interactable);
  g.btnFocus->Click();
  EXPECT_TRUE(gc().isFocusTime);
  EXPECT_FLOAT_EQ(session.World().Time().timeScale, 0.1f);
  EXPECT_FALSE(g.objFocusOn->ActiveSelf());
  EXPECT_TRUE(g.objFocusOff->ActiveSelf());
  EXPECT_EQ(ui().Field->color.r, 0);
  g.btnFocus->Click();
  EXPECT_FALSE(gc().isFocusTime);
  EXPECT_EQ(ui().Field->color.r, 1);
  EXPECT_TRUE(g.btnFocus->interactable) << "not used on the balls: may be pressed again";
  // A touch during focus time turns the balls and uses it up for this volley.
  g.btnFocus->Click();
  session.Runner().PressScene({0, 0});
  session.Runner().Frames(1);
  session.Runner().Release();
  EXPECT_TRUE(gc().GetUseFocusTime());
  EXPECT_FALSE(gc().isFocusTime);
  EXPECT_FALSE(g.btnFocus->interactable);
  EXPECT_EQ(ui().Field->color.r, 1);
}

// A tap on a volley button in focus time is the button's: it does not turn the balls.
TEST_F(HudTest, ATapOnAButtonInFocusTimeLeavesTheBallsAlone) {
  Open(LongVolley());
  ASSERT_TRUE(session.Fire(80));
  session.Runner().Frames(10);
  ASSERT_TRUE(session.Press("Button_Focus"));
  ASSERT_TRUE(gc().isFocusTime);
  ASSERT_TRUE(session.Press("Button_Faster"));
  EXPECT_FALSE(gc().GetUseFocusTime()) << "the balls were not turned";
  EXPECT_FALSE(gc().isFocusTime) << "a speed change leaves focus time";
  EXPECT_EQ(gc().GetTimeScale(), 2);
  EXPECT_TRUE(ui().gameControl.btnFocus->interactable);
}

TEST_F(HudTest, RewindCostsOneHundredThenTwoHundred) {
  Open(LongVolley());
  gd().SetCoin(150);
  GameControl& g = ui().gameControl;
  EXPECT_EQ(g.txtRewind->text, "100");
  ASSERT_TRUE(session.Fire(80));
  session.Runner().Frames(10);
  g.btnRewind->Click();
  EXPECT_EQ(gd().Coin(), 50);
  EXPECT_EQ(gd().RewindCount, 1);
  EXPECT_TRUE(gc().isRewind);
  EXPECT_EQ(gc().GetPhase(), Phase::WaitForGroup);
  EXPECT_EQ(g.txtRewind->text, "200");
  EXPECT_EQ(ui().timeControl.aniClock->CurrentState(), "UIRewind");
  // The screen flashes white: up towards a third, then back.
  session.Runner().Frames(30);
  const engine::Image* white = app::Indicator::Instance().imgWhite.Get();
  ASSERT_NE(white, nullptr);
  EXPECT_GT(white->color.a, 0.05f);
  EXPECT_LE(white->color.a, 0.33f);
  ASSERT_TRUE(session.RunUntilSettled(300));
  ASSERT_TRUE(session.Fire(80));
  session.Runner().Frames(10);
  g.btnRewind->Click();  // 50 coins, 200 asked: the store opens on its coin tab
  EXPECT_EQ(storeTabs, std::vector<int>{app::MenuScript::STORE_TAB_COIN});
  EXPECT_EQ(gd().Coin(), 50);
  EXPECT_EQ(gd().RewindCount, 1);
  EXPECT_FALSE(gc().isRewind);
  EXPECT_EQ(gc().GetPhase(), Phase::WaitForMove) << "the volley goes on";
}

// Everything the snapshot keeps comes back: the blocks with their lives, the ball count (the
// collected extra balls are gone), the score, the launch point, the shock ball and the
// gauge. What it does not keep stays: the coins spent and the blocks counted as destroyed.
TEST_F(HudTest, RewindPutsTheFieldBackAsItWasFired) {
  Open(StageJson()
           .Balls(5)
           .Points(1000)
           .Block(kCircle, 1, 0, -2)
           .Block(kCircle, 1, 1, 2)
           .Block(kCircle, 40, -3, 4)
           .Item(kBall1, 0, -4)
           .Item(kBall1, -2, 0));
  SkillManager& skills = *SkillManager::instance();
  session.Balls()->SetNxtPosition(-60);
  skills.SetSpecialGauge(500);
  session.Runner().Frames(40);
  ui().sSkill.btnSkill->Click();  // the shock ball, armed
  skills.SetSpecialGauge(230);    // and a gauge that has filled again since
  ASSERT_TRUE(session.RunUntilSettled(120));
  gd().NowPoint = 70;
  const int lives = session.Blocks()->GetBlockByPos(-3, 4)->curLife;
  ASSERT_TRUE(session.Fire(80));
  // Fly until blocks have gone and a ball item has been collected.
  const int itemsBefore = session.Items()->ChildCount();
  ASSERT_TRUE(session.Runner().RunUntil(
      [&] { return gd().DestroyedBlock >= 1 && session.Balls()->tmpBall >= 1; }, 600))
      << gd().DestroyedBlock << " destroyed, " << session.Balls()->tmpBall << " collected";
  EXPECT_GT(gd().NowPoint, 70);
  ui().gameControl.btnRewind->Click();
  ASSERT_TRUE(session.RunUntilSettled(300));
  ASSERT_EQ(gc().GetPhase(), Phase::WaitForShoot);
  EXPECT_EQ(gd().NowPoint, 70);
  EXPECT_EQ(session.Balls()->maxBall, 5);
  EXPECT_EQ(session.Balls()->curBall, 5);
  EXPECT_EQ(session.Balls()->BallNodeCount(), 5);
  EXPECT_FLOAT_EQ(session.Balls()->nxtSpawnPos.x, -60);
  EXPECT_FLOAT_EQ(gc().GetNode()->LocalPosition().x, -60);
  EXPECT_EQ(session.Balls()->ballType, BallType::Shock);
  EXPECT_TRUE(gc().ballParticle->Find("Particle_ShockBall")->ActiveSelf());
  EXPECT_EQ(skills.specialGauge, 230);
  EXPECT_EQ(session.Blocks()->GetBlockByPos(0, -2)->curLife, 1);
  EXPECT_EQ(session.Blocks()->GetBlockByPos(1, 2)->curLife, 1);
  EXPECT_EQ(session.Blocks()->GetBlockByPos(-3, 4)->curLife, lives);
  EXPECT_EQ(session.Items()->ChildCount(), itemsBefore);
  for (int i = 0; i < session.Items()->ChildCount(); ++i)
    EXPECT_FALSE(session.Items()->GetChildScript(i)->isUsed);
  EXPECT_EQ(gd().RewindCount, 1) << "not undone";
  EXPECT_GE(gd().DestroyedBlock, 1) << "still counted";
  EXPECT_EQ(ui().uiType, UIType::Skill);
  EXPECT_TRUE(session.Blocks()->Validate());
}

// A shock item collected in the undone volley is back on the field, and the charge it
// released goes with the volley: the gauge keeps its value at firing time.
TEST_F(HudTest, RewindTakesBackTheShockChargesOfTheUndoneVolley) {
  constexpr int kShock = 14;
  Open(StageJson().Balls(5).Points(1000).Block(kCircle, 99, 0, 4).Item(kShock, 0, -3));
  SkillManager& skills = *SkillManager::instance();
  skills.SetSpecialGauge(40);
  ASSERT_TRUE(session.Fire(90));
  auto charges = [&] {
    int n = 0;
    for (int order : {ParticleManager::FIELD, ParticleManager::OVERLAY})
      n += ParticleManager::Layer(order)->ShockItemCount();
    return n;
  };
  ASSERT_TRUE(session.Runner().RunUntil([&] { return charges() > 0; }, 300));
  ui().gameControl.btnRewind->Click();
  ASSERT_TRUE(session.RunUntilSettled(300));
  session.Runner().Frames(120);  // long enough for any charge to reach the button
  EXPECT_EQ(charges(), 0);
  EXPECT_EQ(skills.specialGauge, 40);
  ASSERT_EQ(session.Items()->ChildCount(), 1);
  EXPECT_EQ(session.Items()->GetChildScript(0)->itemType, ItemType::Shock);
  EXPECT_FALSE(session.Items()->GetChildScript(0)->isUsed);
}

// A bound pair destroyed together comes back whole and linked; a toggle block breakable at
// the firing is breakable again (the restore does not toggle it).
TEST_F(HudTest, RewindBringsBackBoundGroupsAndToggleStates) {
  constexpr int kBindH = 18, kToggleOn = 10;
  Open(StageJson()
           .Balls(10)
           .Points(1000)
           .Block(kBindH, 1, -1, 0, 5)
           .Block(kBindH, 1, 0, 0, 5)
           .Block(kToggleOn, 9, 3, 2)
           .Block(kCircle, 99, -4, 4));
  BlockScript* toggle = session.Blocks()->GetBlockByPos(3, 2);
  ASSERT_NE(toggle, nullptr);
  const bool breakable = toggle->toggleBreakable;
  ASSERT_TRUE(session.Fire(89));
  ASSERT_TRUE(session.Runner().RunUntil([&] { return gd().DestroyedBlock >= 2; }, 600));
  ui().gameControl.btnRewind->Click();
  ASSERT_TRUE(session.RunUntilSettled(300));
  BlockScript* left = session.Blocks()->GetBlockByPos(-1, 0);
  BlockScript* right = session.Blocks()->GetBlockByPos(0, 0);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->bindR.Get(), right);
  EXPECT_EQ(right->bindL.Get(), left);
  EXPECT_EQ(left->curLife, 1);
  EXPECT_EQ(session.Blocks()->GetBlockByPos(3, 2)->toggleBreakable, breakable);
  EXPECT_TRUE(session.Blocks()->Validate());
}

TEST_F(HudTest, TheScoreBoardLightsItsStarsAtTheirScores) {
  Open(StageJson().Balls(3).Points(1000).Block(kCircle, 9, 0, 3));
  GaugeScript& board = *GaugeScript::instance();
  struct Case {
    int points;
    bool on[3];
  } cases[] = {{0, {false, false, false}}, {1, {true, false, false}},  {600, {true, false, false}},
               {610, {true, true, false}}, {999, {true, true, false}}, {1000, {true, true, true}},
               {1500, {true, true, true}}};
  for (const Case& c : cases) {
    gd().NowPoint = c.points;
    board.UpdateScoreBoard();
    engine::Animator* stars[] = {board.Star1.Get(), board.Star2.Get(), board.Star3.Get()};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(stars[i]->CurrentState(), c.on[i] ? "UIScoreOn" : "UIScoreOff")
          << c.points << " star " << i + 1;
    EXPECT_FLOAT_EQ(board.gauge->fillAmount, c.points / 1000.0f);
    EXPECT_EQ(board.score->text, "Score " + std::to_string(c.points));
  }
}

// The result panel on a won stage: its texts, the stars of the result, and the bonus bar
// starting below its new value and filling at 0.2 a second of real time.
TEST(ScoreScriptTest, FillsTheBonusBarAfterAWonStage) {
  PlaySession s;
  app::MenuScript::Overrides(s.World()) = {};
  s.Services().localization->SetText("Score_X", "English", "Score");
  s.Services().localization->SetText("Stage_X", "English", "Stage {0}");
  ASSERT_TRUE(s.OpenStageText(StageJson().Balls(3).Points(100).Block(kCircle, 9, 0, 3).Text(), 9));
  ASSERT_TRUE(s.RunUntilSettled());
  engine::World::Scope scope(s.World());
  GameData& gd = GameData::Instance();
  gd.Store().SetInt("BONUS_STACK", 15);
  gd.LastEarnedBonus = 3;
  gd.NowPoint = 70;
  s.Controller()->SetPhase(Phase::Win);
  s.World().SetTimeScale(0);  // a paused popup: the bar still fills

  engine::Node* panel = s.World().SceneRoot().CreateChild("Panel");
  for (const char* name : {"Text_Stage", "Text_Score"})
    panel->CreateChild(name)->AddComponent<engine::Text>();
  for (int i = 1; i <= 3; ++i)
    panel->CreateChild("Image_Star" + std::to_string(i))->AddComponent<ui::StarScoreScript>();
  engine::Node* frame = panel->CreateChild("Button_BonusStack");
  frame->AddComponent<engine::Button>()->interactable = false;
  frame->CreateChild("Image_Gauge")->AddComponent<engine::Image>();
  frame->CreateChild("Text_BonusStack")->AddComponent<engine::Text>();
  frame->CreateChild("Particle_Bonus")->SetActive(false);
  auto* score = panel->AddComponent<ScoreScript>();

  EXPECT_EQ(score->textStage->text, "Stage 9");
  EXPECT_EQ(score->textScore->text, "Score 70");
  const float start = 12 * ScoreScript::STAR_FRACTION + 0.020000001f;
  EXPECT_FLOAT_EQ(score->fillAmount, start);
  EXPECT_FLOAT_EQ(score->imageGauge->fillAmount, start);
  EXPECT_EQ(score->textBonus->text, "12 / 15");
  EXPECT_FALSE(score->buttonBonus->interactable);
  s.Runner().Frames(30);  // half a second of real time
  EXPECT_NEAR(score->fillAmount, start + 0.1f, 1e-4f);
  EXPECT_EQ(score->textBonus->text, "13 / 15");
  s.Runner().Frames(60);
  EXPECT_FLOAT_EQ(score->fillAmount, 15 * ScoreScript::STAR_FRACTION);
  EXPECT_TRUE(score->buttonBonus->interactable);
  EXPECT_TRUE(score->particleBonus->ActiveSelf());
  EXPECT_EQ(score->textBonus->text, "15 / 15");
}

// Every HUD button's glow shows, and breathes, exactly while its button can be pressed: the
// skill bar's available skills while aiming, the volley bar's controls during a volley.
TEST_F(HudTest, EachButtonsGlowShowsExactlyWhileItCanBePressed) {
  Open(StageJson().Balls(30).Block(kCircle, 999, 0, 3).Block(kCircle, 6, -3, 2));
  std::vector<ui::ButtonGlow*> glows;
  session.World().SceneRoot().GetComponentsInChildren(glows, true);
  ASSERT_EQ(glows.size(), 11u) << "four skills, the special, six volley controls";
  for (ui::ButtonGlow* g : glows) {
    ASSERT_NE(g->animator.Get(), nullptr) << g->GetNode()->Parent()->Name();
    ASSERT_NE(g->image.Get(), nullptr) << g->GetNode()->Parent()->Name();
  }
  // Each glow against its button; how many were lit.
  auto lit = [&](const char* when) {
    int n = 0;
    for (ui::ButtonGlow* g : glows) {
      const bool on = g->button->interactable;
      const std::string& name = g->GetNode()->Parent()->Name();
      EXPECT_EQ(g->image->Enabled(), on) << when << " " << name;
      EXPECT_EQ(g->animator->Enabled(), on) << when << " " << name;
      n += on;
    }
    return n;
  };
  session.Runner().Frames(1);
  const int aiming = lit("aiming");
  EXPECT_GE(aiming, 4) << "skills 1, 2, 4 and 3 can be used";
  EXPECT_TRUE(ui().nSkill[0].btnSkill->interactable);
  // Lit glows breathe.
  engine::Image* glow = nullptr;
  for (ui::ButtonGlow* g : glows)
    if (g->GetNode()->Parent() == ui().nSkill[0].btnSkill->GetNode()) glow = g->image.Get();
  ASSERT_NE(glow, nullptr);
  float low = glow->color.a, high = low;
  for (int i = 0; i < 72; ++i) {
    session.Runner().Frames(1);
    low = std::min(low, glow->color.a);
    high = std::max(high, glow->color.a);
  }
  EXPECT_GT(high - low, 0.4f);

  ASSERT_TRUE(session.Fire(80));
  session.Runner().Frames(20);
  const int flying = lit("in a volley");
  EXPECT_TRUE(ui().gameControl.btnEndMove->interactable);
  EXPECT_FALSE(ui().nSkill[0].btnSkill->interactable);
  EXPECT_GE(flying, 4) << "rewind, end, focus, the speed switch and faster";
  ui().gameControl.btnEndMove->Click();
  session.Runner().Frames(1);
  lit("the volley ended");
  EXPECT_FALSE(glow->Enabled());
}

// The win popup's stars: the first for any points, the second over 60 % of the target, the
// third at the target. They light one after another, each with its own sound.
TEST(ScoreScriptTest, TheWinPopupLightsItsStarsOneAfterAnotherEachHeard) {
  struct Case {
    int score;
    int stars;
  } cases[] = {{0, 0}, {1, 1}, {60, 1}, {61, 2}, {99, 2}, {100, 3}, {250, 3}};
  for (const Case& c : cases) {
    PlaySession s;
    app::MenuScript::Overrides(s.World()) = {};
    ASSERT_TRUE(s.OpenStageText(StageJson().Balls(1).Points(100).Block(0, 1, 0, 2).Text(), 9));
    ASSERT_TRUE(s.RunUntilSettled());
    ASSERT_TRUE(s.Fire(90));
    ASSERT_TRUE(s.RunUntilPhase(Phase::Win));
    engine::World::Scope scope(s.World());
    audio::SFXManager& sfx = audio::SFXManager::Instance();
    engine::Pcm pcm;
    pcm.sampleRate = 1000;
    pcm.samples.assign(100, 1000);
    sfx.audioClips["Star"] = std::make_shared<engine::AudioClip>("Star", std::move(pcm));
    sfx.TakePlays();
    GameData::Instance().NowPoint = c.score;  // the score the popup shows
    ASSERT_TRUE(s.Runner().RunUntil(
        [] { return dynamic_cast<profile::ResultPopup*>(app::KestoPopup::Top()) != nullptr; },
        300));
    engine::Node* popup = app::KestoPopup::Top()->GetNode();
    ASSERT_EQ(popup->Name(), "Popup_Win") << c.score;
    std::vector<double> heard;
    for (int i = 0; i < 150; ++i) {
      s.Runner().Frames(1);
      for (const auto& p : sfx.TakePlays())
        if (p.clip == "Star") heard.push_back(p.time);
    }
    int played = 0, gold = 0;
    for (int n = 1; n <= 3; ++n) {
      engine::Node* star = popup->FindPath("Panel/Image_Star" + std::to_string(n));
      ASSERT_NE(star, nullptr);
      played += star->GetComponent<engine::Animator>()->CurrentState() ==
                "UIStarScore" + std::to_string(n);
      gold += star->GetComponent<engine::Image>()->color.r == 1;
    }
    EXPECT_EQ(played, c.stars) << c.score;
    EXPECT_EQ(gold, c.stars) << c.score;
    ASSERT_EQ(heard.size(), static_cast<size_t>(c.stars)) << c.score;
    for (size_t i = 1; i < heard.size(); ++i)
      EXPECT_GT(heard[i] - heard[i - 1], 0.2) << "one after another";
  }
}

// Rewards in the Game scene fly into the HUD: coins into its coin count, skills into their
// buttons, whose labels are their stock.
TEST_F(HudTest, RewardsLandOnTheHudsCounters) {
  Open(LongVolley());
  engine::World::Scope scope(session.World());
  std::vector<InventoryScript*> bars = InventoryScript::Instances(session.World());
  ASSERT_EQ(bars.size(), 1u);
  engine::Node* coin = bars[0]->CoinText->GetNode()->Parent();
  ASSERT_EQ(coin->Name(), "Coin");
  gd().SetCoin(gd().Coin() + 7);
  gd().SetSkill(2, gd().Skill(2) + 3);
  ui::GetItemPopup* display = ui::GetItemPopup::Live();
  ASSERT_NE(display, nullptr);
  engine::Node* node = display->GetNode();
  ASSERT_EQ(node->ChildCount(), 3u) << "the panel and two flying groups";
  std::vector<engine::Handle<engine::Node>> groups{engine::Handle<engine::Node>(node->Child(1)),
                                                   engine::Handle<engine::Node>(node->Child(2))};
  ASSERT_TRUE(session.Runner().RunUntil([&] { return display->BusyGroups() == 0; }, 300));
  engine::Node* skill2 = ui().nSkill[1].btnSkill->GetNode();
  const engine::Node* targets[] = {coin, skill2};
  for (size_t g = 0; g < 2; ++g) {
    ASSERT_TRUE(groups[g]);
    const engine::Vec3 at = targets[g]->ScenePosition();
    // Five coins fly; three skills land at once, on one icon.
    const int flying = g == 0 ? 5 : 1;
    for (int i = 1; i <= flying; ++i) {
      engine::Node* icon = groups[g]->FindPath("Icon" + std::to_string(i));
      ASSERT_NE(icon, nullptr);
      EXPECT_NEAR(icon->ScenePosition().x, at.x, 0.01f) << groups[g]->Name() << " " << i;
      EXPECT_NEAR(icon->ScenePosition().y, at.y, 0.01f) << groups[g]->Name() << " " << i;
    }
  }
  EXPECT_EQ(coin->FindPath("Text_Count")->GetComponent<engine::Text>()->text,
            std::to_string(gd().Coin()));
}

}  // namespace
}  // namespace game
