// The stage bonus track as the player meets it: a ticket every tenth stage up to the last
// stage file (one past it when the count ends between two tens), the prize by the stage, the
// normal and premium claims marked before they pay and paid once for ever, the track
// scrolled to the first stage with a reward waiting, only the tickets near the view active,
// the unlocked bars, and the current stage's marker on a first clear.
#include <gtest/gtest.h>

#include <string>

#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/field/GameController.h"
#include "profile/GameData.h"
#include "profile/rewards/RewardWorld.h"
#include "profile/rewards/StageBonusPopup.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace profile {
namespace {

using test::RewardWorld;

struct Track : RewardWorld {
  explicit Track(int stages = 100) : RewardWorld(stages) {}
  StageBonusPopup* OpenTrack() {
    OpenMenu();
    app::MenuScript::CallStageBonusPopup();
    Frames(1);
    return TopAs<StageBonusPopup>();
  }
  static engine::Node* Ticket(StageBonusPopup* p, int stage) {
    return Part(p, "Panel/Area_Prize/Viewport/Content/Ticket_" + std::to_string(stage));
  }
  static bool Shown(StageBonusPopup* p, int stage, const char* area, const char* part) {
    engine::Node* n = Ticket(p, stage);
    engine::Node* x = n ? n->FindPath(std::string(area) + "/" + part) : nullptr;
    return x && x->ActiveSelf();
  }
  static bool Claim(StageBonusPopup* p, int stage, bool premium) {
    engine::Node* t = Ticket(p, stage);
    if (!t) return false;
    auto* b = t->FindPath(std::string(premium ? "Area_Premium" : "Area_Normal") + "/Button_Claim");
    auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!button || !b->ActiveSelf()) return false;
    button->Click();
    return true;
  }
};

// The track's tickets: every tenth stage while it is at most MaxStage.
TEST(StageBonusTrack, ATicketEveryTenthStageUpToTheLastStageFile) {
  struct Case {
    int stages;  // stage files 1..stages: MaxStage is stages + 1
    int last;    // the last ticket
  };
  for (const Case c : {Case{100, 100}, Case{99, 100}, Case{109, 110}, Case{9, 10}, Case{8, 0}}) {
    SCOPED_TRACE("stage files 1.." + std::to_string(c.stages));
    Track w(c.stages);
    StageBonusPopup* p = w.OpenTrack();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w.gd().MaxStage, c.stages + 1);
    engine::Node* content = w.Part(p, "Panel/Area_Prize/Viewport/Content");
    // The header, then one ticket per bonus stage in order; the template is gone.
    ASSERT_EQ(static_cast<int>(content->ChildCount()), 1 + c.last / 10);
    for (int d = 10; d <= c.last; d += 10) {
      engine::Node* t = content->Child(static_cast<size_t>(d / 10));
      EXPECT_EQ(t->Name(), "Ticket_" + std::to_string(d));
      EXPECT_EQ(w.TextAt(p, "Panel/Area_Prize/Viewport/Content/Ticket_" + std::to_string(d) +
                                "/Image_Stage/Text_Stage"),
                std::to_string(d));
      EXPECT_FLOAT_EQ(t->LocalPosition().y, 200.0f - 200.0f * float(d / 10) - 150);
    }
    EXPECT_FLOAT_EQ(p->ContentHeight(), 200.0f * float(c.last / 10) + 150);
    // Without a star nothing is claimable.
    if (c.last >= 10) {
      EXPECT_FALSE(Track::Shown(p, c.last, "Area_Normal", "Button_Claim"));
    }
  }
}

// Stages 10 to 60 pay coins, skill 1, 2, 3, 4 and coins again; premium three times as much.
TEST(StageBonusTrack, ThePrizeOfEachStageAndItsPremium) {
  Track w;
  w.Stars("10,20,30,40,50,60");
  StageBonusPopup* p = w.OpenTrack();
  ASSERT_NE(p, nullptr);
  struct Prize {
    int stage;
    int skill;  // 0 for coins
    const char* picture;
    const char* premiumPicture;
    int normal, premium;
  };
  using app::SpritePool;
  const Prize prizes[] = {{10, 0, SpritePool::COIN, SpritePool::COINSET, 90, 270},
                          {20, 1, SpritePool::SKILL1, SpritePool::SKILL1, 1, 3},
                          {30, 2, SpritePool::SKILL2, SpritePool::SKILL2, 1, 3},
                          {40, 3, SpritePool::SKILL3, SpritePool::SKILL3, 1, 3},
                          {50, 4, SpritePool::SKILL4, SpritePool::SKILL4, 1, 3},
                          {60, 0, SpritePool::COIN, SpritePool::COINSET, 90, 270}};
  for (const Prize& prize : prizes) {
    SCOPED_TRACE("stage " + std::to_string(prize.stage));
    const std::string at =
        "Panel/Area_Prize/Viewport/Content/Ticket_" + std::to_string(prize.stage);
    EXPECT_EQ(w.TextAt(p, at + "/Area_Normal/Text_Count"), "x" + std::to_string(prize.normal));
    EXPECT_EQ(w.TextAt(p, at + "/Area_Premium/Text_Count"), "x" + std::to_string(prize.premium));
    auto picture = [&](const char* area) {
      return w.Part(p, at + "/" + area + "/Image_Prize")->GetComponent<engine::Image>();
    };
    EXPECT_EQ(picture("Area_Normal")->sprite, prize.picture);
    EXPECT_EQ(picture("Area_Premium")->sprite, prize.premiumPicture);
    if (prize.skill == 0) {
      EXPECT_FLOAT_EQ(picture("Area_Premium")->size.x, 80);
      EXPECT_FLOAT_EQ(w.Part(p, at + "/Area_Premium/Image_Prize")->LocalPosition().y, 30);
    }
    for (const bool premium : {false, true}) {
      const int amount = premium ? prize.premium : prize.normal;
      const int before = prize.skill == 0 ? w.gd().Coin() : w.gd().Skill(prize.skill);
      ASSERT_TRUE(Track::Claim(p, prize.stage, premium));
      const int after = prize.skill == 0 ? w.gd().Coin() : w.gd().Skill(prize.skill);
      EXPECT_EQ(after - before, amount);
      EXPECT_EQ(
          w.store.GetInt("STAGE_BONUS_" + std::to_string(prize.stage) + (premium ? "_N" : "_P")),
          456);
      EXPECT_FALSE(
          Track::Shown(p, prize.stage, premium ? "Area_Premium" : "Area_Normal", "Button_Claim"));
      EXPECT_TRUE(
          Track::Shown(p, prize.stage, premium ? "Area_Premium" : "Area_Normal", "Image_Check"));
    }
  }
  EXPECT_EQ(w.Placements("GetCoin"), (std::vector<std::string>{"StageBonus_90", "StageBonus_270",
                                                               "StageBonus_90", "StageBonus_270"}));
}

// A reward is paid once for ever; a stage without a star pays nothing; a reopened track shows
// the claims as check marks.
TEST(StageBonusTrack, EachRewardIsClaimedOnceForEver) {
  Track w;
  w.Stars("20");
  StageBonusPopup* p = w.OpenTrack();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Track::Shown(p, 10, "Area_Normal", "Button_Claim"));  // no star
  EXPECT_FALSE(Track::Shown(p, 10, "Area_Normal", "Image_Check"));
  p->Claim_StageBonus(10, false);
  p->Claim_StageBonus(15, false);  // not a stage of the track
  EXPECT_FALSE(w.store.HasKey("STAGE_BONUS_10_P"));
  EXPECT_FALSE(w.store.HasKey("STAGE_BONUS_15_P"));
  ASSERT_TRUE(Track::Claim(p, 20, true));
  EXPECT_EQ(w.gd().Skill(1), 5);
  EXPECT_EQ(w.store.GetInt("STAGE_BONUS_20_N"), 456);
  p->Claim_StageBonus(20, true);
  EXPECT_EQ(w.gd().Skill(1), 5);
  ASSERT_TRUE(Track::Claim(p, 20, false));
  EXPECT_EQ(w.gd().Skill(1), 6);
  p->OnClickClose();
  w.Frames(2);
  EXPECT_EQ(w.TopAs<StageBonusPopup>(), nullptr);
  app::MenuScript::CallStageBonusPopup();
  w.Frames(1);
  p = w.TopAs<StageBonusPopup>();
  ASSERT_NE(p, nullptr);
  for (const char* area : {"Area_Normal", "Area_Premium"}) {
    EXPECT_TRUE(Track::Shown(p, 20, area, "Image_Check"));
    EXPECT_FALSE(Track::Shown(p, 20, area, "Button_Claim"));
  }
  // A value other than 456 is no claim.
  w.store.SetInt("STAGE_BONUS_20_P", 455);
  p->Claim_StageBonus(20, false);
  EXPECT_EQ(w.gd().Skill(1), 7);
}

// Opened, the track shows the first stage with a reward waiting; only the tickets from three
// rows above the scroll level to ten below are active, however far it moves; the bars run
// down to the last bonus stage with a star.
TEST(StageBonusTrack, ScrolledToTheFirstRewardWaitingWithTheTicketsNearTheView) {
  Track w(300);
  w.Stars("10,20,30,40,50");
  w.store.SetInt("STAGE_BONUS_10_P", 456);
  w.store.SetInt("STAGE_BONUS_10_N", 456);
  w.store.SetInt("STAGE_BONUS_20_P", 456);
  w.store.SetInt("STAGE_BONUS_20_N", 456);
  StageBonusPopup* p = w.OpenTrack();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->recentUnclaimedStage, 30);
  EXPECT_EQ(p->recentClearStage, 50);
  engine::ScrollView* scroll = p->scroll.Get();
  EXPECT_FLOAT_EQ(p->ContentHeight(), 30 * 200 + 150);
  EXPECT_FLOAT_EQ(scroll->ContentPosition().y, 3 * 200 + 150 - 400);
  engine::Node* content = p->Content.Get();
  auto activeRange = [&] {
    std::pair<int, int> range{-1, -1};
    for (int b = 0; b < static_cast<int>(content->ChildCount()); ++b)
      if (content->Child(static_cast<size_t>(b))->ActiveSelf()) {
        if (range.first < 0) range.first = b;
        range.second = b;
      }
    return range;
  };
  // Level ceil(350 / 200) = 2: rows 0 .. 12.
  EXPECT_EQ(activeRange(), (std::pair{0, 12}));
  auto bar = [&](const char* name) {
    return w.Part(p, std::string("Panel/Area_Prize/Viewport/") + name)
        ->GetComponent<engine::Image>()
        ->size.y;
  };
  // Down to stage 50: 5 × 200 + 150 − 350 = 800, the viewport's height.
  EXPECT_FLOAT_EQ(bar("Image_Unlock_1"), 800);
  EXPECT_FLOAT_EQ(bar("Image_Unlock_2"), 800);
  p->MoveContent(160);  // 16 × 200 + 150 − 400 = 2950: level 15
  w.Frames(1);
  EXPECT_FLOAT_EQ(scroll->ContentPosition().y, 2950);
  EXPECT_EQ(activeRange(), (std::pair{12, 25}));
  EXPECT_FLOAT_EQ(bar("Image_Unlock_1"), 0);
  p->MoveContent(300);  // clamped to the end: 6150 − 800 = 5350, level 27
  w.Frames(1);
  EXPECT_FLOAT_EQ(scroll->ContentPosition().y, 5350);
  EXPECT_EQ(activeRange(), (std::pair{24, 30}));
  p->MoveContent(10);  // 10 − 400 + 350 < 0: the top
  w.Frames(1);
  EXPECT_FLOAT_EQ(scroll->ContentPosition().y, 0);
  EXPECT_EQ(activeRange(), (std::pair{0, 10}));
  EXPECT_FLOAT_EQ(bar("Image_Unlock_1"), 800);
  // Lit markers for the stages with stars, the others unlit.
  auto marker = [&](int stage) {
    return Track::Ticket(p, stage)->Find("Image_Stage")->GetComponent<engine::Image>()->sprite;
  };
  EXPECT_EQ(marker(40), app::SpritePool::STAGE_BONUS);
  EXPECT_EQ(marker(60), app::SpritePool::STAGE_OFF);
}

// A first clear of stage 10: the result opens the track over it, scrolled to stage 10, whose
// marker plays "StageBonusOn"; both its rewards are claimable, 90 and 270 coins.
TEST(StageBonusTrack, AFirstClearOfATenthStageOpensTheTrackOnIt) {
  tools::PlaySession s;
  engine::World::Scope scope(s.World());
  GameData& gd = GameData::Instance();
  gd.MaxStage = 31;
  s.Store().SetString("DAILY_BONUS_DAY", "9000000000000000000");
  s.Store().SetString("DAILY_GIFT_DAY", "9000000000000000000");
  const std::string stage =
      testing_support::StageJson().Balls(1).Points(20).Block(0, 1, 0, 2).Text();
  ASSERT_TRUE(s.OpenStageText(stage, 10));
  ASSERT_TRUE(s.RunUntilPhase(game::Phase::WaitForShoot));
  s.Fire(90);
  ASSERT_TRUE(s.RunUntilSettled());
  ASSERT_EQ(s.CurrentPhase(), game::Phase::Win);
  StageBonusPopup* p = nullptr;
  ASSERT_TRUE(s.Runner().RunUntil(
      [&] { return (p = dynamic_cast<StageBonusPopup*>(app::KestoPopup::Top())) != nullptr; },
      60 * 10));
  s.Runner().Frames(1);
  EXPECT_EQ(p->recentUnclaimedStage, 10);
  EXPECT_FLOAT_EQ(p->scroll.Get()->ContentPosition().y, 0);  // 350 − 400 is above the top
  engine::Node* marker = Track::Ticket(p, 10)->Find("Image_Stage");
  EXPECT_EQ(marker->GetComponent<engine::Animator>()->CurrentState(), "StageBonusOn");
  EXPECT_EQ(marker->GetComponent<engine::Image>()->sprite, app::SpritePool::STAGE_OFF);
  const int coins = gd.Coin();
  ASSERT_TRUE(Track::Claim(p, 10, false));
  ASSERT_TRUE(Track::Claim(p, 10, true));
  EXPECT_EQ(gd.Coin(), coins + 360);
  // The coins fly in over the track, which stays on screen below them.
  s.Runner().Frames(2);
  EXPECT_TRUE(p->GetNode()->ActiveInHierarchy());
}

}  // namespace
}  // namespace profile
