// Components that make sounds: a button's click (also when its button component is missing,
// never when it is disabled), animation events that play effects on the editable source,
// and the skill object's "Put".
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "audio/ButtonClickSound.h"
#include "audio/SFXAnimatorPlayer.h"
#include "engine/ui/Button.h"
#include "ui/effects/SkillParticle.h"

namespace audio::testing {
namespace {

TEST(ButtonClickSoundTest, AClickPlaysTheButtonSound) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  engine::Node* node = w.world.SceneRoot().CreateChild("Button_Play");
  auto* button = node->AddComponent<engine::Button>();
  auto* click = node->AddComponent<ButtonClickSound>();
  button->Click();
  EXPECT_EQ(w.Played("Button"), 1) << "at once, in the click";
  button->SetEnabled(false);
  click->OnClick();  // the button component is off: no sound
  EXPECT_EQ(w.Played("Button"), 0);
  engine::Node* plain = w.world.SceneRoot().CreateChild("Image_Tap");
  plain->AddComponent<ButtonClickSound>()->OnClick();
  EXPECT_EQ(w.Played("Button"), 1) << "a node without a button clicks too";
  (void)sfx;
}

TEST(SFXAnimatorPlayerTest, EventsPlayOnTheEditableSourceWithAWindow) {
  AudioWorld w;
  SFXManager& sfx = w.Effects();
  engine::Node* node = w.world.SceneRoot().CreateChild("Anim");
  auto* player = node->AddComponent<SFXAnimatorPlayer>();
  player->OnAnimationEvent("PlaySound:Star");
  player->OnAnimationEvent("PlaySound:Star");
  player->OnAnimationEvent("PlaySound:");
  player->OnAnimationEvent("Other");
  w.Frame();
  const auto plays = sfx.TakePlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Star");
  EXPECT_TRUE(plays[0].isEditable);
  ASSERT_EQ(sfx.Requests().size(), 2u);
  EXPECT_FLOAT_EQ(sfx.Requests()[0].duration, 0.05f);
}

TEST(SkillParticleTest, PutSound) {
  AudioWorld w;
  w.Effects();
  auto* p = w.world.SceneRoot().CreateChild("Skill")->AddComponent<ui::SkillParticle>();
  p->OnAnimationEvent("PlayPutSound");
  w.Frame();
  EXPECT_EQ(w.Played("Put"), 1);
}

}  // namespace
}  // namespace audio::testing
