// The frame's long-lived objects and the scene fader: a singleton is found in the scene,
// built from its template or made on an empty node, survives scene changes and removes a
// duplicate; FadeScene covers, holds, loads and uncovers in game time, lets time run under a
// pausing popup while it fades and stops it again after; the flash, the busy indicator and
// the floating message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppWorld.h"
#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/KestoSingleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using testing::AppWorld;

// A singleton with no template, and one that has one.
struct Plain : KestoSingleton<Plain> {
  static constexpr const char* kClassName = "PlainSingleton";
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Plain>(); }
};
struct Templated : KestoSingleton<Templated> {
  static constexpr const char* kClassName = "TemplatedSingleton";
  int fromTemplate = 0;
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<Templated>(*this);
  }
};

TEST(KestoSingletonTest, FoundBuiltOrMadeAndKeptAcrossScenes) {
  AppWorld a;
  a.world.Scenes().Register("Empty", [](engine::World&, engine::Node&) {});
  a.world.Scenes().LoadNow("Empty");
  // No template: an empty node named after the class.
  Plain& plain = Plain::Instance();
  EXPECT_EQ(plain.GetNode()->Name(), "PlainSingleton");
  EXPECT_TRUE(plain.GetNode()->IsPersistent());
  // A template: the node it builds.
  SingletonTemplates::Register("TemplatedSingleton", [] {
    auto n = std::make_unique<engine::Node>("FromTemplate");
    n->AddComponent<Templated>()->fromTemplate = 7;
    return n;
  });
  EXPECT_EQ(Templated::Instance().fromTemplate, 7);
  EXPECT_EQ(Templated::Instance().GetNode()->Name(), "FromTemplate");
  a.world.Scenes().LoadNow("Empty");
  EXPECT_EQ(&Plain::Instance(), &plain) << "kept across a scene change";

  // A destroyed instance counts as gone, even before the end of the frame.
  plain.GetNode()->Destroy();
  Plain& fresh = Plain::Instance();
  EXPECT_NE(&fresh, &plain);
  a.Frames(1);
  EXPECT_EQ(Plain::Live(), &fresh);
}

TEST(KestoSingletonTest, OneInTheSceneBecomesTheInstanceAndACopyRemovesItself) {
  AppWorld a;
  a.world.Scenes().Register("WithOne", [](engine::World&, engine::Node& root) {
    root.CreateChild("Placed")->AddComponent<Plain>();
  });
  a.world.Scenes().LoadNow("WithOne");
  Plain* placed = Plain::Live();
  ASSERT_NE(placed, nullptr) << "the placed one became the instance when it was created";
  EXPECT_TRUE(placed->GetNode()->IsPersistent());
  // The scene loaded again brings a second copy, which destroys itself.
  a.world.Scenes().LoadNow("WithOne");
  a.Frames(1);
  EXPECT_EQ(Plain::Live(), placed);
  int copies = 0;
  for (auto& n : a.world.SceneRoot().Children()) copies += n->Name() == "Placed" ? 1 : 0;
  for (auto& n : a.world.PersistentRoot().Children()) copies += n->Name() == "Placed" ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

class FaderTest : public ::testing::Test {
 protected:
  FaderTest() {
    a.world.Scenes().Register("From", [](engine::World&, engine::Node&) {});
    a.world.Scenes().Register("To", [this](engine::World&, engine::Node&) { ++builds; });
    a.world.Scenes().LoadNow("From");
  }
  engine::Image& Cover() { return *Indicator::Instance().cgFade.Get(); }
  AppWorld a;
  int builds = 0;
};

TEST_F(FaderTest, CoversHoldsLoadsAndUncoversInHalfSeconds) {
  Indicator& indicator = Indicator::Instance();
  ASSERT_NE(indicator.cgFade.Get(), nullptr);
  a.gd().LastEarnedCoin = 12;
  a.gd().LastEarnedSkill3 = 2;
  bool called = false;
  indicator.FadeScene("To", 0, 0, 1, 0.5f, [&] {
    called = true;
    EXPECT_EQ(Cover().color.a, 0) << "the callback comes once the scene is uncovered";
  });
  EXPECT_EQ(a.gd().LastEarnedCoin, 0) << "the reward counters are reset at once";
  EXPECT_EQ(a.gd().LastEarnedSkill3, 0);
  EXPECT_TRUE(indicator.isFade);
  EXPECT_TRUE(Cover().GetNode()->ActiveInHierarchy());
  a.Frames(15);  // a quarter of a second
  EXPECT_NEAR(Cover().color.a, 0.5f, 0.04f);
  a.Frames(16);
  EXPECT_FLOAT_EQ(Cover().color.a, 1);
  EXPECT_TRUE(Indicator::SceneNameIs("From")) << "black, held, not loaded yet";
  a.Frames(28);
  EXPECT_TRUE(Indicator::SceneNameIs("From"));
  ASSERT_TRUE(a.RunUntil([&] { return Indicator::SceneNameIs("To"); }, 5));
  EXPECT_EQ(builds, 1);
  EXPECT_FLOAT_EQ(Cover().color.a, 1) << "the new scene is still covered";
  EXPECT_FALSE(called);
  a.Frames(29);
  EXPECT_TRUE(indicator.isFade);
  ASSERT_TRUE(a.RunUntil([&] { return !indicator.isFade; }, 5));
  EXPECT_TRUE(called);
  EXPECT_FALSE(Cover().GetNode()->ActiveInHierarchy());
  EXPECT_EQ(builds, 1);
}

TEST_F(FaderTest, FadesInGameTime) {
  a.world.SetTimeScale(3);
  Indicator::Instance().FadeScene("To", 0, 0, 1, 0.5f);
  EXPECT_EQ(a.world.TimeScale(), 1) << "the fade starts at speed 1 (no pause had saved another)";
  a.world.SetTimeScale(2);
  ASSERT_TRUE(a.RunUntil([&] { return Indicator::SceneNameIs("To"); }, 120));
  EXPECT_NEAR(a.world.Time().frameCount, 31, 2) << "twice as fast at speed 2";
}

// A popup that holds the game's time while it is open.
struct Pausing : engine::Cloneable<Pausing, KestoPopup> {
  Pausing() { IsPauseGame = true; }
  void OnBackButtonPressed() override { Close(); }
};

TEST_F(FaderTest, TimeRunsDuringTheFadeAndStopsAfterItWhileAPausingPopupIsOpen) {
  engine::Node* popupNode = a.world.PersistentRoot().CreateChild("Kept");
  popupNode->AddComponent<Pausing>();
  a.world.SetTimeScale(1.5f);
  a.Frames(1);
  ASSERT_EQ(a.world.TimeScale(), 0) << "the popup holds time";
  Indicator::Instance().FadeScene("To", 0, 0, 1, 0.5f);
  EXPECT_FLOAT_EQ(a.world.TimeScale(), 1.5f) << "released for the fade";
  ASSERT_TRUE(a.RunUntil([&] { return !Indicator::Instance().isFade; }, 200));
  EXPECT_EQ(a.world.TimeScale(), 0) << "the popup still open stops time again";

  // A popup of the old scene leaves with it: nothing holds time after the fade.
  popupNode->Destroy();
  a.Frames(1);
  EXPECT_FLOAT_EQ(a.world.TimeScale(), 1.5f);
}

TEST_F(FaderTest, FlashBusyIndicatorAndMessage) {
  Indicator& indicator = Indicator::Instance();
  EXPECT_FALSE(indicator.IsActive()) << "hidden when created";
  indicator.Show(true);
  EXPECT_TRUE(indicator.IsActive());
  EXPECT_TRUE(indicator.imgBlack->Enabled());
  EXPECT_NEAR(indicator.imgBlack->color.a, 50.0f / 255, 1e-6f);
  indicator.Show(false);
  EXPECT_FALSE(indicator.imgBlack->Enabled());
  indicator.Hide();
  EXPECT_FALSE(indicator.IsActive());
  indicator.ShowNetwork();
  EXPECT_TRUE(indicator.networkIndicator->ActiveSelf());
  indicator.HideNetwork();
  EXPECT_FALSE(indicator.networkIndicator->ActiveSelf());

  // The flash rises to 0.33 in a second and falls back in another.
  indicator.ShowWhiteEffect(0.33f, 1, 0);
  a.Frames(30);
  EXPECT_NEAR(indicator.imgWhite->color.a, 0.165f, 0.02f);
  a.Frames(31);
  EXPECT_NEAR(indicator.imgWhite->color.a, 0.33f, 0.02f);
  a.Frames(62);
  EXPECT_FLOAT_EQ(indicator.imgWhite->color.a, 0);

  // The message: in over 0.5 s, held 1 s, out over 0.5 s; a second one replaces it.
  indicator.ShowMessage("Hello", 0.5f, 1, 0.5f);
  EXPECT_EQ(indicator.txtMessage->text, "Hello");
  a.Frames(60);
  EXPECT_FLOAT_EQ(indicator.txtMessage->color.a, 1);
  indicator.ShowMessage("Again", 0.5f, 1, 0.5f);
  EXPECT_EQ(indicator.txtMessage->text, "Again");
  EXPECT_EQ(indicator.txtMessage->color.a, 0);
  a.Frames(85);
  EXPECT_TRUE(indicator.MessageShowing());
  EXPECT_FLOAT_EQ(indicator.txtMessage->color.a, 1);
  a.Frames(10);
  EXPECT_FALSE(indicator.MessageShowing()) << "its fade-out has begun";
  a.Frames(35);
  EXPECT_FLOAT_EQ(indicator.txtMessage->color.a, 0);
}

}  // namespace
}  // namespace app
