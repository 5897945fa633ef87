// The game's requests as they sound: the warning line's "Danger" twice, 0.9 s apart; the
// destroy sound rising with the combo on the editable source; a wall hit's longer window.
#include <gtest/gtest.h>

#include <vector>

#include "AudioWorld.h"
#include "game/blocks/BlockField.h"
#include "game/field/WallScript.h"
#include "profile/GameData.h"

namespace audio::testing {
namespace {

using game::BlockType;
using game::testing_blocks::BlockField;

SFXManager& EffectsIn(BlockField&) {
  SFXManager& sfx = SFXManager::Instance();
  for (const char* c : {"Danger", "Destroy", "BlockHit", "WallHit", "Dynamite"})
    sfx.audioClips[c] = Clip(c);
  sfx.TakePlays();
  return sfx;
}

TEST(GameSoundsTest, DangerSoundsTwiceNineTenthsOfASecondApart) {
  BlockField f;
  SFXManager& sfx = EffectsIn(f);
  f.world.SetTimeScale(3);  // the volley runs fast; the echo counts real seconds
  f.blocks->SetWarning(true);
  for (int i = 0; i < 120; ++i) f.Frame();
  std::vector<double> at;
  for (const auto& p : sfx.TakePlays())
    if (p.clip == "Danger") at.push_back(p.time);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 0.9, 1e-9);
}

TEST(GameSoundsTest, TheDestroySoundRisesWithTheCombo) {
  BlockField f;
  SFXManager& sfx = EffectsIn(f);
  profile::GameData::Instance().ResetStage();
  std::vector<game::BlockScript*> row;
  for (int x = 0; x < 4; ++x) row.push_back(f.Block(BlockType::Square, x, 2, 1));
  f.Place();
  sfx.TakePlays();
  std::vector<float> pitches;
  for (game::BlockScript* b : row) {
    b->AddCurLife(-1, false, false);
    for (int i = 0; i < 4; ++i) f.Frame();
    for (const auto& p : sfx.TakePlays())
      if (p.clip == "Destroy") {
        EXPECT_TRUE(p.isEditable);
        pitches.push_back(p.pitch);
      }
  }
  EXPECT_EQ(pitches, (std::vector<float>{1.025f, 1.05f, 1.075f, 1.1f}));
  EXPECT_FLOAT_EQ(sfx.audioSource->Pitch(), 1.0f) << "the main source is not bent";
}

TEST(GameSoundsTest, AWallHitHasATenthOfASecondWindow) {
  BlockField f;
  SFXManager& sfx = EffectsIn(f);
  auto* wall = f.field->CreateChild("Wall")->AddComponent<game::WallScript>();
  int plays = 0;
  for (int i = 0; i < 60; ++i) {  // a ball on the wall every frame for a second
    wall->SetWallHit();
    f.Frame();
    for (const auto& p : sfx.TakePlays()) plays += p.clip == "WallHit";
  }
  EXPECT_EQ(plays, 10);
}

}  // namespace
}  // namespace audio::testing
