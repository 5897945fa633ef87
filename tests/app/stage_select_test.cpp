// The menu's stage grid: the looks of locked, next-to-play, playable and cleared stages and
// of the prize boxes, the recent-stage button, the grid's height and where it opens, the
// culling that keeps only the rows near the view active, a press that plays the stage, and
// the parts of the menu kept for the tutorial.
#include <gtest/gtest.h>

#include <string>

#include "AppWorld.h"
#include "app/Indicator.h"
#include "app/SpritePool.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menu/stages/ContentLockScript.h"
#include "menu/stages/EventScript.h"
#include "menu/stages/StageScript.h"

namespace app {
namespace {

using menu::StageScript;
using testing::AppWorld;

struct Grid {
  explicit Grid(AppWorld& a) : a(a) {
    a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
    a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
    a.Open("Menu");
    a.Frames(1);
    content = a.Find("StageList/Viewport/Content");
    scroll = a.Find("StageList/Viewport")->GetComponent<engine::ScrollView>();
  }
  engine::Node* Button(int n) { return content->Child(static_cast<size_t>(n - 1)); }
  bool Shown(int n, const char* part) {
    engine::Node* p = Button(n)->Find(part);
    return p && p->ActiveSelf();
  }
  std::string Face(int n) {
    return Button(n)->Find("Image_Button")->GetComponent<engine::Image>()->sprite;
  }
  std::string Stars(int n) {
    return Button(n)->Find("Image_Clear")->GetComponent<engine::Image>()->sprite;
  }
  bool Interactable(int n) {
    return Button(n)->Find("Image_Button")->GetComponent<engine::Button>()->interactable;
  }
  AppWorld& a;
  engine::Node* content = nullptr;
  engine::ScrollView* scroll = nullptr;
};

TEST(StageSelectTest, ThreeClearedStagesOfAHundred) {
  AppWorld a(100);
  a.SetScore(1, 3);
  a.SetScore(2, 1);
  a.SetScore(3, 2);
  Grid g(a);
  ASSERT_EQ(g.content->ChildCount(), 100u);
  // Stars on the cleared ones, in their place in the grid.
  for (auto [n, sprite] : {std::pair{1, SpritePool::STAGE_3}, std::pair{2, SpritePool::STAGE_1},
                           std::pair{3, SpritePool::STAGE_2}}) {
    EXPECT_TRUE(g.Shown(n, "Image_Clear")) << n;
    EXPECT_EQ(g.Stars(n), sprite) << n;
    EXPECT_TRUE(g.Interactable(n));
  }
  EXPECT_EQ(g.Button(2)->LocalPosition().x, -150);
  EXPECT_EQ(g.Button(7)->LocalPosition().y, -150);
  EXPECT_EQ(g.Button(7)->LocalPosition().x, -150);
  EXPECT_EQ(g.Button(4)->Find("Text_Stage")->GetComponent<engine::Text>()->text, "4");
  // The next stage to play, also on the recent-stage button.
  EXPECT_EQ(g.Face(4), SpritePool::STAGE_NOW);
  EXPECT_TRUE(g.Interactable(4));
  EXPECT_TRUE(a.Active("Button_RecentStage"));
  EXPECT_EQ(a.Find("Text_RecentStage")->GetComponent<engine::Text>()->text, "4");
  // The rest locked; every tenth a prize box instead of the lock.
  for (int n = 5; n <= 100; ++n) {
    EXPECT_FALSE(g.Interactable(n)) << n;
    EXPECT_EQ(g.Face(n), SpritePool::STAGE_OFF) << n;
    EXPECT_FALSE(g.Shown(n, "Text_Stage")) << n;
    EXPECT_FALSE(g.Shown(n, "Image_Clear")) << n;
    EXPECT_EQ(g.Shown(n, "Image_Lock"), n % 10 != 0) << n;
    EXPECT_EQ(g.Shown(n, "Image_Prize"), n % 10 == 0) << n;
  }
}

TEST(StageSelectTest, PlayableLooksAndTheNextStageOnATenth) {
  AppWorld a(30);
  for (int n : {1, 2, 3, 4, 6}) a.SetScore(n, 2);
  for (int n = 11; n <= 19; ++n) a.SetScore(n, 1);
  Grid g(a);
  // 5 is unscored with 6 scored: playable with the plain look.
  EXPECT_EQ(g.Face(5), SpritePool::STAGE_0);
  EXPECT_TRUE(g.Interactable(5));
  EXPECT_TRUE(g.Shown(5, "Text_Stage"));
  EXPECT_FALSE(g.Shown(5, "Image_Lock"));
  EXPECT_FALSE(g.Shown(5, "Image_Clear"));
  EXPECT_EQ(g.Face(7), SpritePool::STAGE_NOW);
  EXPECT_EQ(g.Face(10), SpritePool::STAGE_OFF) << "after an unscored stage: locked";
  // 20 is next to play after 19: its prize box shows and it can be pressed.
  EXPECT_EQ(g.Face(20), SpritePool::STAGE_NOW);
  EXPECT_TRUE(g.Interactable(20));
  EXPECT_TRUE(g.Shown(20, "Image_Prize"));
  EXPECT_FALSE(g.Shown(20, "Text_Stage"));
  EXPECT_FALSE(g.Shown(20, "Image_Lock"));
  EXPECT_EQ(a.Find("Text_RecentStage")->GetComponent<engine::Text>()->text, "20")
      << "the last next-to-play stage is on the button";

  // The prize box jumps while its stage waits to be played; the others keep still.
  a.Frames(2);
  auto* waiting = g.Button(20)->Find("Image_Prize")->GetComponent<engine::Animator>();
  auto* locked = g.Button(30)->Find("Image_Prize")->GetComponent<engine::Animator>();
  EXPECT_EQ(waiting->CurrentState(), "UIGiftJump");
  EXPECT_EQ(locked->CurrentState(), "Default");
}

TEST(StageSelectTest, HeightAndWhereTheGridOpens) {
  EXPECT_EQ(StageScript::ContentHeight(101, 1280), 3000) << "20 rows of 150";
  EXPECT_EQ(StageScript::ContentHeight(101, 5000), 5000 - 287) << "at least the view";
  EXPECT_EQ(StageScript::ContentHeight(103, 1280), 21 * 150) << "a short last row counts";
  EXPECT_EQ(StageScript::ContentHeight(301, 1280), 60 * 150);

  AppWorld a(300);
  for (int n = 1; n <= 120; ++n) a.SetScore(n, 3);
  Grid g(a);
  // Stage 121 (row 24) is next: the grid opens with it 300 below the top.
  EXPECT_EQ(g.scroll->contentSize.y, 9000);
  EXPECT_EQ(g.scroll->ContentPosition().y, 24 * 150 - 300);
  EXPECT_EQ(g.Face(121), SpritePool::STAGE_NOW);

  // All cleared: it opens on the last stage.
  AppWorld all(12);
  for (int n = 1; n <= 12; ++n) all.SetScore(n, 1);
  Grid g2(all);
  EXPECT_FALSE(all.Active("Button_RecentStage")) << "no stage left to play";
  EXPECT_EQ(g2.scroll->ContentPosition().y, 0) << "row 2 - 300 is above the top: kept at 0";
}

TEST(StageSelectTest, OnlyTheRowsNearTheViewStayActive) {
  AppWorld a(300);
  Grid g(a);
  const int rows = (1280 - 287) / 150;  // 6 rows in view
  auto check = [&](const char* when) {
    const int level = static_cast<int>(g.scroll->ContentPosition().y) / 150;
    for (int i = 0; i < 300; ++i) {
      const bool near = i >= 5 * level && i < 5 * level + 5 * rows + 10;
      EXPECT_EQ(g.content->Child(static_cast<size_t>(i))->ActiveSelf(), near)
          << when << ": button " << i + 1 << " at level " << level;
    }
  };
  check("opened");
  g.scroll->SetContentPosition({0, 150 * 20 + 40});
  a.Frames(1);
  check("scrolled 20 rows at once");
  // A fling: many levels a frame, and nothing left active behind it.
  a.runner.Backend().Move({360, 640});
  a.runner.Backend().Wheel(-40);
  for (int i = 0; i < 40; ++i) a.Frames(1);
  ASSERT_GT(g.scroll->ContentPosition().y, 150 * 30);
  check("after the glide");
}

TEST(StageSelectTest, APressPlaysTheStageAndTheMenuNeedsTheStartUp) {
  AppWorld a(20);
  a.SetScore(1, 1);
  a.SetScore(2, 2);
  Grid g(a);
  a.Tap("Stage_2/Image_Button");
  EXPECT_EQ(a.gd().NowStage, 2) << "a cleared stage can be played again";
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Game"); }, 120));

  AppWorld locked(20);
  Grid l(locked);
  locked.Tap("Stage_5/Image_Button");
  EXPECT_EQ(locked.gd().NowStage, 0) << "a locked stage does nothing";
  locked.Tap("Button_RecentStage");
  EXPECT_EQ(locked.gd().NowStage, 1);

  // The menu opened before the stage files were counted goes to the Splash scene.
  AppWorld early(20);
  early.world.Scenes().LoadNow("Menu");
  early.Frames(1);
  EXPECT_TRUE(Indicator::Instance().isFade);
  ASSERT_TRUE(early.RunUntil([&] { return early.Scene("Splash"); }, 120));
}

TEST(StageSelectTest, OneEventButtonForTheFirstEventStageDue) {
  auto eventButton = [](AppWorld& a) -> menu::EventScript* {
    engine::Node* n = a.Find("EventStage");
    auto* m = n ? n->GetComponent<menu::EventManager>() : nullptr;
    return m ? m->Button() : nullptr;
  };
  AppWorld a(40);
  a.gd().EventStages = {{15, 10, "STAGE_BONUS", 100, 0, 0, 0, 0},
                        {35, 5, "STAGE_BONUS", 100, 0, 0, 0, 0}};
  for (int n = 1; n <= 4; ++n) a.SetScore(n, 1);
  Grid none(a);
  EXPECT_EQ(eventButton(a), nullptr) << "4 stages with stars: none is due";

  // Five with stars: the second entry's threshold is met; stage 34 has no star, so locked.
  a.SetScore(5, 1);
  Grid locked(a);
  menu::EventScript* e = eventButton(a);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->stageTxt->text, "35");
  EXPECT_FALSE(e->button->interactable);
  EXPECT_EQ(e->button->GetNode()->GetComponent<engine::Image>()->sprite, SpritePool::STAGE_OFF);

  // Ten with stars and stage 14 cleared: the first entry comes first, and plays stage 15.
  for (int n = 6; n <= 10; ++n) a.SetScore(n, 1);
  a.SetScore(14, 2);
  Grid open(a);
  e = eventButton(a);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->stageTxt->text, "15");
  EXPECT_EQ(e->image->sprite, "STAGE_BONUS");
  EXPECT_EQ(a.Find("EventStage")->ChildCount(), 1u) << "at most one event button";
  a.Tap("EventButton/Image_Button");
  EXPECT_EQ(a.gd().NowStage, 15);

  // Its prize paid: the next entry is offered instead.
  a.gd().SetEventClear(15);
  Grid next(a);
  ASSERT_NE(eventButton(a), nullptr);
  EXPECT_EQ(eventButton(a)->stageTxt->text, "35");
}

TEST(StageSelectTest, TheGameSceneFallsBackWithoutAStageOrPastTheLast) {
  AppWorld a(5);
  a.gd().NowStage = 0;
  a.Open("Game");
  ASSERT_TRUE(a.RunUntil([&] { return a.Scene("Splash"); }, 120)) << "no stage chosen";
  AppWorld b(5);
  b.gd().NowStage = 6;
  b.Open("Game");
  ASSERT_TRUE(b.RunUntil([&] { return b.Scene("Menu"); }, 120)) << "past the last stage";
}

TEST(StageSelectTest, ContentKeptForTheTutorialOrAfterIt) {
  AppWorld a(10);
  a.Open("Menu");
  EXPECT_TRUE(a.Active("Text_Tutorial")) << "shown while stage 7 has no star";
  auto made = std::make_unique<engine::Node>("AfterTutorial");
  made->AddComponent<menu::ContentLockScript>()->arriveAtTutorial = false;
  engine::Node* after = a.world.SceneRoot().AddChild(std::move(made));
  EXPECT_FALSE(after->ActiveSelf()) << "shown only after the tutorial";
  a.SetScore(7, 1);
  a.Open("Menu");
  EXPECT_FALSE(a.Active("Text_Tutorial"));
}

}  // namespace
}  // namespace app
