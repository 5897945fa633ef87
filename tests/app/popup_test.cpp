// The popup stack of a world: joining on start, hiding and showing the popups below, the
// same popup on top acting as the back key, the pause with its saved time scale (also during
// a scene fade), closing once by Close, by animation or by destruction, the backdrop that
// fades in real time, the back key's cool-down, and the message popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Indicator.h"
#include "app/KestoPopup.h"
#include "app/MessagePopup.h"
#include "app/PopupCanvasScript.h"
#include "app/TemplatePool.h"
#include "audio/SFXManager.h"
#include "content/Content.h"
#include "content/NodeKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/effects/AnimationControl.h"
#include "util/StringHelper.h"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60;

// A popup whose back key closes it (counting the presses).
class TestPopup : public KestoPopup {
 public:
  int backs = 0;
  int state = 0;  // a value of its own, kept while hidden
  void OnBackButtonPressed() override {
    ++backs;
    Close();
  }
  const char* TypeName() const override { return "TestPopup"; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TestPopup>(*this);
  }
};

// Another class of popup, that the back key leaves open (counting the presses).
class OtherPopup : public KestoPopup {
 public:
  int backs = 0;
  void OnBackButtonPressed() override { ++backs; }
  const char* TypeName() const override { return "OtherPopup"; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<OtherPopup>(*this);
  }
};

template <class T>
std::unique_ptr<engine::Node> Template(bool stackable, bool pause, bool noFade = false,
                                       bool lock = false) {
  auto node = std::make_unique<engine::Node>("Popup");
  node->SetLocalPosition(10, 20);
  auto* p = node->AddComponent<T>();
  p->IsStackable = stackable;
  p->IsPauseGame = pause;
  p->NoFadeBlack = noFade;
  p->IsLockMenu = lock;
  return node;
}

class PopupTest : public ::testing::Test {
 protected:
  PopupTest() : services_(engine::MakeFakeServices()), scope_(world_) {
    engine::Platform::Install(&services_.services, world_);
    content::RegisterAll(world_);
    world_.Scenes().Register("Plain", [](engine::World&, engine::Node&) {});
    world_.Scenes().LoadNow("Plain");
    audio::SFXManager::Instance().TakeRequested();
  }
  ~PopupTest() override { engine::Platform::Uninstall(world_); }

  template <class T>
  T* Open(const engine::Node& templ) {
    T* p = KestoPopup::Create<T>(&templ, KestoPopup::PopupCanvas());
    Frames(1);  // it joins the stack when it starts
    return p;
  }
  void Frames(int n, engine::InputFrame in = {}) {
    for (int i = 0; i < n; ++i) {
      world_.RunFrame(kDt, in);
      in = {};
    }
  }
  PopupCanvasScript* Layer() {
    return KestoPopup::PopupCanvas()->GetComponent<PopupCanvasScript>();
  }
  float Backdrop() { return Layer()->image.Get()->color.a; }

  engine::FakeServices services_;
  engine::World world_;
  engine::World::Scope scope_;
};

TEST_F(PopupTest, APopupJoinsTheStackWhenItStartsAndLogsItsClass) {
  auto templ = Template<TestPopup>(false, false);
  TestPopup* a = KestoPopup::Create<TestPopup>(templ.get(), KestoPopup::PopupCanvas());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetNode()->Parent(), KestoPopup::PopupCanvas());
  EXPECT_EQ(a->GetNode()->LocalPosition().y, 20);  // the template's placement
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 1);
  EXPECT_EQ(KestoPopup::Top(), a);
  EXPECT_EQ(services_.analytics->Count(engine::AnalyticsRecord::Kind::Event, "ShowPopup_TestPopup"),
            1u);
}

// Opening B over a popup A that is not stackable hides A; closing B shows A again as it was.
TEST_F(PopupTest, ANewerPopupHidesTheOnesBelowThatAreNotStackable) {
  auto hidden = Template<TestPopup>(false, false);
  auto stays = Template<OtherPopup>(true, false);
  OtherPopup* s = Open<OtherPopup>(*stays);
  TestPopup* a = Open<TestPopup>(*hidden);
  a->state = 7;
  OtherPopup* b = Open<OtherPopup>(*stays);  // a different class: opens
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 3);
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
  EXPECT_TRUE(s->GetNode()->ActiveSelf());

  b->Close();
  EXPECT_TRUE(a->GetNode()->ActiveSelf());
  EXPECT_EQ(a->state, 7);
  EXPECT_EQ(KestoPopup::Top(), a);
  EXPECT_TRUE(b->IsClosed());
  Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 2);
}

// Its launcher pressed again while it is the top popup: the back key goes to it instead.
TEST_F(PopupTest, TheSamePopupOnTopActsAsTheBackKey) {
  auto templ = Template<TestPopup>(false, false);
  TestPopup* a = Open<TestPopup>(*templ);
  EXPECT_EQ(KestoPopup::Create<TestPopup>(templ.get(), KestoPopup::PopupCanvas()), nullptr);
  EXPECT_EQ(a->backs, 1);
  EXPECT_TRUE(a->IsClosed());
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(services_.analytics->Count(engine::AnalyticsRecord::Kind::Event, "ShowPopup_TestPopup"),
            1u);
}

TEST_F(PopupTest, APausingPopupSavesTheTimeScaleAndTheLastCloseResetsIt) {
  auto pausing = Template<TestPopup>(true, true);
  auto plain = Template<OtherPopup>(true, false);
  world_.SetTimeScale(2);
  TestPopup* p = Open<TestPopup>(*pausing);
  EXPECT_EQ(world_.TimeScale(), 0);
  EXPECT_EQ(KestoPopup::LastTimeScale(), 2);
  // A second pausing popup keeps the saved value.
  OtherPopup* q = Open<OtherPopup>(*Template<OtherPopup>(true, true));
  EXPECT_EQ(KestoPopup::LastTimeScale(), 2);
  q->Close();
  EXPECT_EQ(world_.TimeScale(), 0);  // a pausing popup remains
  p->Close();
  EXPECT_EQ(world_.TimeScale(), 2);
  EXPECT_EQ(KestoPopup::LastTimeScale(), 1);
  // Closing a popup that never paused, with nothing saved: back to 1.
  OtherPopup* o = Open<OtherPopup>(*plain);
  world_.SetTimeScale(3);
  o->Close();
  EXPECT_EQ(world_.TimeScale(), 1);
}

TEST_F(PopupTest, APausingPopupOpenedDuringAFadeStopsTimeOnlyWhenTheFadeEnds) {
  Indicator::Instance().isFade = true;
  auto pausing = Template<TestPopup>(true, true);
  Open<TestPopup>(*pausing);
  EXPECT_EQ(world_.TimeScale(), 1);
  Indicator::Instance().isFade = false;
  KestoPopup::CheckPause();  // the fader, at the end of its fade
  EXPECT_EQ(world_.TimeScale(), 0);
  // The next fade starts: time runs while it lasts.
  Indicator::Instance().isFade = true;
  KestoPopup::CheckResume();
  EXPECT_EQ(world_.TimeScale(), 1);
}

TEST_F(PopupTest, CloseActsOnceRunsOnCloseAndClicks) {
  auto templ = Template<TestPopup>(false, false);
  TestPopup* a = Open<TestPopup>(*templ);
  int closed = 0;
  a->onClose = [&] { ++closed; };
  a->Close();
  a->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(a->GetNode()->IsDestroyed());
  EXPECT_EQ(audio::SFXManager::Instance().TakeRequested(), std::vector<std::string>{"Button"});
}

// A popup destroyed with its scene (or by itself) leaves the stack without onClose or click.
TEST_F(PopupTest, APopupDestroyedWithoutCloseLeavesTheStackQuietly) {
  auto below = Template<TestPopup>(false, true);
  auto top = Template<OtherPopup>(false, false);
  TestPopup* a = Open<TestPopup>(*below);
  OtherPopup* b = Open<OtherPopup>(*top);
  ASSERT_FALSE(a->GetNode()->ActiveSelf());
  int closed = 0;
  b->onClose = [&] { ++closed; };
  b->GetNode()->Destroy();
  Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 1);
  EXPECT_TRUE(a->GetNode()->ActiveSelf());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(audio::SFXManager::Instance().TakeRequested().empty());
  // A scene change takes the rest with it, and the game's time comes back.
  EXPECT_EQ(world_.TimeScale(), 0);
  world_.Scenes().LoadNow("Plain");
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(world_.TimeScale(), 1);
}

// The close button plays a closing state; entering its last one, the animation hook on the
// popup's node closes the popup.
TEST_F(PopupTest, APopupClosesWhenItsAnimationReachesPopupClosed) {
  auto templ = Template<TestPopup>(false, false);
  auto clip = std::make_shared<engine::AnimController>();
  engine::AnimState closing;
  closing.name = "MessageClose";
  closing.duration = 0.1f;
  closing.next = "PopupClosed";
  clip->Add(closing);
  engine::AnimState closed;
  closed.name = "PopupClosed";
  clip->Add(closed);
  templ->AddComponent<engine::Animator>(clip)->useUnscaledTime = true;
  templ->AddComponent<ui::AnimationControl>();
  engine::Handle<TestPopup> a(Open<TestPopup>(*templ));
  world_.SetTimeScale(0);  // popups animate in real time
  a->GetNode()->GetComponent<engine::Animator>()->Play("MessageClose");
  Frames(3);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsClosed());
  Frames(5);
  EXPECT_FALSE(a) << "closed, and its node gone";
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

// A popup playing its closing when a newer popup opens above it is left to finish under it:
// hidden, its animation would stop there and it would stay in the stack for good, holding
// the game's time (a revive given up as the lose popup opens). One not closing is hidden.
TEST_F(PopupTest, APopupClosingAsANewerOneOpensFinishesClosingUnderIt) {
  auto closing = Template<TestPopup>(false, true);
  content::AddPopupAnimator(*closing);
  closing->CreateChild("Panel");
  auto newer = Template<OtherPopup>(false, false);
  engine::Handle<TestPopup> a(Open<TestPopup>(*closing));
  auto* animator = a->GetNode()->GetComponent<engine::Animator>();
  animator->Play("PopupOpen");
  EXPECT_FALSE(a->IsClosing());
  Frames(30);
  EXPECT_EQ(world_.TimeScale(), 0);
  animator->Play("PopupClose");
  EXPECT_TRUE(a->IsClosing());
  OtherPopup* b = Open<OtherPopup>(*newer);
  EXPECT_TRUE(a->GetNode()->ActiveSelf()) << "left in view to finish";
  EXPECT_FALSE(a->IsClosed()) << "its closing takes its time";
  Frames(15);
  EXPECT_FALSE(a) << "closed, and its node gone";
  EXPECT_EQ(KestoPopup::GetPopupCount(), 1);
  EXPECT_EQ(KestoPopup::Top(), b);
  EXPECT_EQ(world_.TimeScale(), 1) << "the pause ended with it";
  // Not closing, it is hidden under the newer one as ever.
  b->Close();
  TestPopup* c = Open<TestPopup>(*closing);
  c->GetNode()->GetComponent<engine::Animator>()->Play("PopupOpen");
  Open<OtherPopup>(*newer);
  EXPECT_FALSE(c->GetNode()->ActiveSelf());
}

// A popup playing its closing has nothing left to do with the back key or with its launcher
// pressed again: its closing is not started over.
TEST_F(PopupTest, AClosingPopupIgnoresTheBackKeyAndItsLauncher) {
  auto templ = Template<TestPopup>(false, false);
  content::AddPopupAnimator(*templ);
  engine::Handle<TestPopup> a(Open<TestPopup>(*templ));
  auto* animator = a->GetNode()->GetComponent<engine::Animator>();
  animator->Play("PopupClose");
  Frames(5);
  const float time = animator->StateTime();
  KestoPopup::BackButtonPressed();
  EXPECT_EQ(KestoPopup::Create<TestPopup>(templ.get(), KestoPopup::PopupCanvas()), nullptr);
  EXPECT_EQ(a->backs, 0);
  EXPECT_EQ(animator->StateTime(), time) << "not started over";
  Frames(10);
  EXPECT_FALSE(a);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

TEST_F(PopupTest, TheBackdropFadesInRealTimeUnlessTheTopPopupAsksNot) {
  auto dims = Template<TestPopup>(true, true);
  auto bare = Template<OtherPopup>(true, false, /*noFade=*/true);
  TestPopup* a = Open<TestPopup>(*dims);
  ASSERT_EQ(world_.TimeScale(), 0);
  Frames(9);  // 10 frames of 1/60 s since it opened: 1/6 s
  EXPECT_NEAR(Backdrop(), 0.35f, 0.04f);
  EXPECT_TRUE(Layer()->image.Get()->Enabled());
  Frames(12);
  EXPECT_FLOAT_EQ(Backdrop(), 0.7f);
  // The backdrop takes the touches of what lies under it.
  EXPECT_TRUE(KestoPopup::PopupCanvas()->GetComponent<engine::Button>()->Enabled());
  // A popup that does not dim, on top: the backdrop fades out.
  OtherPopup* b = Open<OtherPopup>(*bare);
  EXPECT_FALSE(KestoPopup::IsBlackFade());
  Frames(25);
  EXPECT_FLOAT_EQ(Backdrop(), 0);
  EXPECT_FALSE(Layer()->image.Get()->Enabled());
  EXPECT_FALSE(KestoPopup::PopupCanvas()->GetComponent<engine::Button>()->Enabled());
  b->Close();
  a->Close();
  Frames(2);
  EXPECT_FALSE(Layer()->isPopupOpened);

  // Fading out after the last dimming popup has closed, it takes no touch: the first tap
  // after a popup closes is the player's.
  TestPopup* c = Open<TestPopup>(*dims);
  Frames(25);
  ASSERT_FLOAT_EQ(Backdrop(), 0.7f);
  EXPECT_TRUE(KestoPopup::PopupCanvas()->GetComponent<engine::Button>()->Enabled());
  c->Close();
  Frames(2);
  EXPECT_GT(Backdrop(), 0.5f) << "still fading out";
  EXPECT_FALSE(KestoPopup::PopupCanvas()->GetComponent<engine::Button>()->Enabled());
}

TEST_F(PopupTest, BackPressesThroughTheLayerHaveACoolDown) {
  TestPopup* below = Open<TestPopup>(*Template<TestPopup>(true, false));
  OtherPopup* top = Open<OtherPopup>(*Template<OtherPopup>(true, false));
  // Just made: the layer ignores presses for its first 0.2 s.
  Layer()->BackButtonPress();
  EXPECT_EQ(top->backs, 0);
  Frames(12);
  Layer()->BackButtonPress();
  EXPECT_EQ(top->backs, 1);
  // A second press within 0.2 s is ignored, also when it comes from the back key itself.
  Layer()->BackButtonPress();
  engine::InputFrame back;
  back.backPressed = true;
  Frames(6, back);
  EXPECT_EQ(top->backs, 1);
  Frames(6);
  Frames(1, back);
  EXPECT_EQ(top->backs, 2);
  EXPECT_EQ(below->backs, 0);
  // With no popup open the layer takes no press at all.
  top->Close();
  below->Close();
  Frames(20);
  Layer()->BackButtonPress();
  EXPECT_EQ(Layer()->backButtonCooltime, 0);
}

TEST_F(PopupTest, TheMenuIsLockedWhileALockingPopupIsOpen) {
  EXPECT_FALSE(KestoPopup::IsMenuLocked());
  TestPopup* a = Open<TestPopup>(*Template<TestPopup>(true, false, false, /*lock=*/true));
  Open<OtherPopup>(*Template<OtherPopup>(true, false));
  EXPECT_TRUE(KestoPopup::IsMenuLocked());
  a->Close();
  EXPECT_FALSE(KestoPopup::IsMenuLocked());
}

// --- the message popup --------------------------------------------------------------------

MessagePopup* TopMessage() {
  return dynamic_cast<MessagePopup*>(KestoPopup::Top());
}

std::string MessageText(MessagePopup* m) {
  return m->GetNode()->GetComponentInChildren<engine::Text>(true)->text;
}

TEST_F(PopupTest, AMessageClosesAfterASecondOfRealTime) {
  util::StringHelper::Message("Stage ", 3, " is ", true);
  Frames(1);
  engine::Handle<MessagePopup> m(TopMessage());
  ASSERT_TRUE(m);
  EXPECT_EQ(MessageText(m.Get()), "Stage 3 is True");
  EXPECT_FALSE(KestoPopup::IsBlackFade());  // a message does not dim the screen
  world_.SetTimeScale(0);
  Frames(55);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->IsClosed());
  Frames(30);  // a second is up, and the closing animation has played
  EXPECT_FALSE(m);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
}

TEST_F(PopupTest, AMessageClosesAtATap) {
  MessagePopup::Show("Tap me");
  Frames(2);
  engine::Handle<MessagePopup> m(TopMessage());
  ASSERT_TRUE(m);
  engine::InputFrame tap;
  tap.touchDown = tap.touchHeld = true;
  Frames(1, tap);
  Frames(12);
  EXPECT_FALSE(m) << "closed at the tap, well before its second";
}

// Nothing to say shows nothing; a message while one is on top closes that one, and is dropped.
TEST_F(PopupTest, MessagesWithoutTextOrOverAMessageAreDropped) {
  util::StringHelper::Message();
  Frames(1);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  util::StringHelper::Message("first");
  Frames(1);
  engine::Handle<MessagePopup> first(TopMessage());
  ASSERT_TRUE(first);
  util::StringHelper::Message("second");
  Frames(15);
  EXPECT_FALSE(first);
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  // The creating getter makes one when none lives, and gives the live one after.
  MessagePopup* made = MessagePopup::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(MessagePopup::instance(), made);
}

}  // namespace
}  // namespace app
