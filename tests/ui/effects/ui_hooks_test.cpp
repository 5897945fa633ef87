// State hooks and small animation targets: each named state does its one thing to the
// animated node (hide, destroy, close its popup, build skill 3's zone, ready the shock ball,
// make a stage button jump); a glow follows its button's interactable state; a star of the
// score board plays its state and, at its end event, its sound and actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KestoPopup.h"
#include "app/TemplatePool.h"
#include "audio/AudioWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/blocks/BlockField.h"
#include "game/skills/SkillManager.h"
#include "ui/effects/AnimationControl.h"
#include "ui/effects/ButtonGlow.h"
#include "ui/effects/StarScoreScript.h"

namespace ui {
namespace {

using audio::testing::AudioWorld;

// The hooks go by state name, so the names are what matters; each state lasts 0.5 s.
std::shared_ptr<engine::AnimController> States(std::vector<std::string> names) {
  auto c = std::make_shared<engine::AnimController>();
  for (auto& n : names) c->Add(engine::AnimState{n, 0.5f, false, "", {}, {}});
  return c;
}

// An animated node with the hook, under a parent.
engine::Animator* Animated(engine::Node& parent, std::vector<std::string> states) {
  engine::Node* n = parent.CreateChild("Animated");
  auto* a = n->AddComponent<engine::Animator>(States(std::move(states)));
  n->AddComponent<AnimationControl>();
  return a;
}

// A bare popup for the closing test. Its back button does nothing, so the close seen there comes
// from the animation state.
class TestPopup : public app::KestoPopup {
 public:
  void OnBackButtonPressed() override {}
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TestPopup>(*this);
  }
};

TEST(AnimationControlTest, DeactivateAndDestroy) {
  AudioWorld w;
  engine::Animator* a = Animated(w.world.SceneRoot(), {"Idle", "Deactivate", "Destroy"});
  // The hook acts inside Play, as the state is entered; no frame runs in this test.
  a->Play("Idle");
  EXPECT_TRUE(a->GetNode()->ActiveSelf()) << "other states do nothing";
  a->Play("Deactivate");
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
  // The node was switched off by the state before; it is made active again so that Destroy starts
  // from the same condition as the others.
  a->GetNode()->SetActive(true);
  a->Play("Destroy");
  // Destroy only marks the node, so the pointer can still be read until a frame removes it.
  EXPECT_TRUE(a->GetNode()->IsDestroyed());
}

TEST(AnimationControlTest, ClosingStatesCloseThePopup) {
  for (const char* state : {"PopupClose", "PopupClosed"}) {
    AudioWorld w;
    w.Effects({"Button"});
    engine::Animator* a = Animated(w.world.SceneRoot(), {"PopupOpen", state});
    auto* popup = a->GetNode()->AddComponent<TestPopup>();
    bool closed = false;
    popup->onClose = [&] { closed = true; };
    w.Frame();  // it starts: the stack holds it
    EXPECT_EQ(app::KestoPopup::GetPopupCount(), 1) << state;
    EXPECT_TRUE(app::KestoPopup::IsBlackFade()) << state;
    a->Play(state);
    EXPECT_TRUE(closed) << state;
    EXPECT_TRUE(popup->IsClosed()) << state;
    EXPECT_EQ(app::KestoPopup::GetPopupCount(), 0) << state;
    EXPECT_TRUE(a->GetNode()->IsDestroyed()) << state;
    // The click is counted after a frame has run. That frame also removes the destroyed node, so a
    // and popup are not used after it.
    w.Frame();
    EXPECT_EQ(w.Played("Button"), 1) << state << ": a closing popup clicks";
  }
}

TEST(AnimationControlTest, SkillThreeEndsInASafetyZoneAwayFromTheLaunch) {
  struct Case {
    const char* state;
    // x runs from the inside outwards, so the left zone is the right one mirrored and the same
    // loop can check both.
    int x[4];
  } cases[] = {{"Skill3EndR", {2, 3, 4, 5}}, {"Skill3EndL", {-2, -3, -4, -5}}};
  for (const Case& c : cases) {
    game::testing_blocks::BlockField f;
    f.world.SceneRoot().CreateChild("HUD")->AddComponent<game::SkillManager>();
    // Stands one row above the zone's second block, to show that new blocks link to those already
    // in the field.
    game::BlockScript* above = f.Block(game::BlockType::Square, c.x[1], -7, 5);
    f.Place();
    engine::Animator* a = Animated(f.world.SceneRoot(), {"Skill3EndR", "Skill3EndL"});
    a->Play(c.state);
    EXPECT_FALSE(a->GetNode()->ActiveSelf()) << c.state;
    std::vector<game::BlockScript*> zone;
    for (int x : c.x) {
      game::BlockScript* b = f.blocks->GetBlockByPos(x, -8);
      ASSERT_NE(b, nullptr) << c.state << " x " << x;
      EXPECT_EQ(b->blockType, game::BlockType::Skill);
      EXPECT_EQ(b->GetCurLife(), 1);
      zone.push_back(b);
    }
    for (size_t i = 1; i < zone.size(); ++i) {
      // Each block is the outer neighbour of the one before it.
      game::BlockScript* outer = zone[i];
      game::BlockScript* inner = zone[i - 1];
      // On the right the outer block has the larger x: 3 has 2 as its left neighbour. On the left
      // it is reversed: -3 has -2 as its right neighbour. Both directions of each link are
      // checked.
      if (c.x[0] > 0) {
        EXPECT_EQ(outer->blockL.Get(), inner) << c.state;
        EXPECT_EQ(inner->blockR.Get(), outer) << c.state;
      } else {
        EXPECT_EQ(outer->blockR.Get(), inner) << c.state;
        EXPECT_EQ(inner->blockL.Get(), outer) << c.state;
      }
    }
    EXPECT_EQ(zone[1]->blockU.Get(), above) << c.state;
    EXPECT_EQ(above->blockD.Get(), zone[1]) << c.state;
    EXPECT_EQ(zone[0]->blockU.Get(), nullptr) << c.state;
  }
}

TEST(AnimationControlTest, SetShockBallReadiesTheBall) {
  game::testing_blocks::BlockField f;
  game::GameController* gc = f.Controller(game::Phase::WaitForShoot);
  (void)gc;
  engine::Node* launcher = f.controller->GetNode();
  engine::Node* spark = launcher->CreateChild("BallParticle")->CreateChild("Particle_ShockBall");
  // Starts off, so that finding it active at the end shows the state's doing.
  spark->SetActive(false);
  // The controller looks its ball up when made: make a fresh one that finds it.
  launcher->DestroyComponent(f.controller);
  // Clears the old controller out before the new one joins, so the node does not hold two.
  f.world.FlushDestroyed();
  launcher->AddComponent<game::GameController>();
  engine::Animator* a = Animated(f.world.SceneRoot(), {"SetShockBall"});
  a->Play("SetShockBall");
  EXPECT_FALSE(a->GetNode()->ActiveSelf());
  EXPECT_TRUE(spark->ActiveSelf());
}

TEST(AnimationControlTest, AStageButtonJumpsWhenItIsTheStageToPlay) {
  for (const char* sprite : {"STAGE_NOW", "STAGE_2"}) {
    AudioWorld w;
    engine::Node* button = w.world.SceneRoot().CreateChild("StageButton");
    button->CreateChild("Image_Button")->AddComponent<engine::Image>()->sprite = sprite;
    engine::Animator* a = Animated(*button, {"UIGiftReady", "UIGiftJump", "Default"});
    a->Play("UIGiftReady");
    // The hook moves on to the next state while UIGiftReady is being entered, so no frame is
    // needed before reading it.
    EXPECT_EQ(a->CurrentState(), std::string(sprite) == "STAGE_NOW" ? "UIGiftJump" : "Default");
  }
}

TEST(ButtonGlowTest, TheGlowFollowsTheButton) {
  AudioWorld w;
  // Built outside the world, so the button and its interactable flag are in place before the glow
  // first runs.
  engine::Node templ("Button_Bonus");
  auto* button = templ.AddComponent<engine::Button>();
  button->interactable = false;
  engine::Node* glow = templ.CreateChild("Image_Glow");
  glow->AddComponent<engine::Image>();
  glow->AddComponent<engine::Animator>(States({"Glow"}));
  glow->AddComponent<ButtonGlow>();
  engine::Node* live = engine::Instantiate(templ, &w.world.SceneRoot());
  auto* b = live->GetComponent<engine::Button>();
  // The world holds a copy; the pointers into templ would show the originals, which no frame
  // updates.
  engine::Node* g = live->Find("Image_Glow");
  auto* image = g->GetComponent<engine::Image>();
  auto* animator = g->GetComponent<engine::Animator>();
  EXPECT_FALSE(image->Enabled()) << "off from the start while the button cannot be pressed";
  EXPECT_FALSE(animator->Enabled());
  b->interactable = true;
  // The glow reads the flag during a frame, so a change shows only after one.
  w.Frame();
  EXPECT_TRUE(image->Enabled());
  EXPECT_TRUE(animator->Enabled());
  b->interactable = false;
  w.Frame();
  EXPECT_FALSE(image->Enabled());
}

TEST(ButtonGlowTest, AGlowWithoutAButtonGoes) {
  AudioWorld w;
  engine::Node* parent = w.world.SceneRoot().CreateChild("Panel");
  engine::Node* glow = parent->CreateChild("Image_Glow");
  glow->AddComponent<engine::Image>();
  glow->AddComponent<ButtonGlow>();
  EXPECT_TRUE(glow->IsDestroyed());
}

TEST(StarScoreScriptTest, PlaysItsStateAndAtItsEndItsSoundAndActions) {
  AudioWorld w;
  w.Effects({"Star"});
  engine::Node* star = w.world.SceneRoot().CreateChild("Star2");
  auto controller = std::make_shared<engine::AnimController>();
  for (int n = 1; n <= 3; ++n) {
    engine::AnimState s{"UIStarScore" + std::to_string(n), 0.3f, false, "", {}, {}};
    // The event sits at the end of the 0.3 s state and names what the script runs there.
    s.events.push_back(engine::AnimEvent{0.3f, "ActionOnEnd"});
    controller->Add(s);
  }
  auto* animator = star->AddComponent<engine::Animator>(controller);
  auto* script = star->AddComponent<StarScoreScript>();
  script->sfxName = "Star";
  int actions = 0;
  script->actionName.push_back([&] { ++actions; });
  script->Play(2);
  EXPECT_EQ(animator->CurrentState(), "UIStarScore2");
  // 17 frames of 1/60 s are 0.283 s, short of the event at 0.3 s; 19 frames are 0.317 s, past it.
  // Nothing is checked at the 18th, which falls on 0.3 s, where rounding could decide.
  w.Frames(17);
  EXPECT_EQ(actions, 0);
  w.Frames(2);
  EXPECT_EQ(actions, 1);
  // The sound is given one more frame to play after the event has asked for it.
  w.Frame();
  EXPECT_EQ(w.Played("Star"), 1);
}

}  // namespace
}  // namespace ui
