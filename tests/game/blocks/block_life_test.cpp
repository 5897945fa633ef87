// Block life: the order of a hit (protection, life text, hit or destroy sound, score, effect),
// the hit flash, toggles and eyes, dynamite, shock and coin blocks, beams and blasts of the
// laser and bomb blocks, the move-up skill's part and the shock sparkle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "game/blocks/BlockField.h"
#include "game/field/BallScript.h"
#include "profile/GameData.h"

namespace game {
namespace {

using testing_blocks::BlockField;
using testing_blocks::CountPlayed;

using Cell = std::pair<int, int>;

// The destroy effects on the layer, oldest first.
std::vector<engine::Node*> Effects(engine::Node* layer) {
  // The layer holds other effects too, such as ball bursts, so children are picked by name.
  // Callers take fx.back() as the newest effect, which relies on the child order being kept here.
  std::vector<engine::Node*> out;
  for (size_t i = 0; i < layer->ChildCount(); ++i)
    if (layer->Child(i)->Name() == "Effect_BlockDestroy") out.push_back(layer->Child(i));
  return out;
}

// A missing label gives a marker text, so the comparison fails with a readable message instead of
// a null access.
std::string EffectText(engine::Node* fx) {
  auto* t = fx->GetComponentInChildren<engine::Text>(true);
  return t ? t->text : "(no text)";
}

// The change is added to the life, so damage is negative and healing positive: 3 with a change of
// 4 becomes 7, and still plays the hit sound.
TEST(BlockHitTest, ProtectionLifeAndSound) {
  struct Case {
    const char* name;
    BlockType type;
    int life, change;
    // A beam gets through protection that stops a ball: a shut toggle with life 5 stays at 5 under
    // a ball and drops to 4 under a beam. Iron and skill blocks withstand even a beam of -999.
    bool isLaser;
    int expectLife;
    bool alive;
    const char* sound;  ///< the one sound expected, "" for none
  } cases[] = {
      {"a ball on a square", BlockType::Square, 3, -1, false, 2, true, "BlockHit"},
      {"healing", BlockType::Square, 3, 4, false, 7, true, "BlockHit"},
      {"the last point", BlockType::Square, 1, -1, false, 0, false, "Destroy"},
      {"a ball on a shut toggle", BlockType::ToggleOff, 5, -1, false, 5, true, ""},
      {"a beam on a shut toggle", BlockType::ToggleOff, 5, -1, true, 4, true, "BlockHit"},
      {"a ball on an open eye", BlockType::EyeOn, 5, -1, false, 5, true, ""},
      {"a beam on an open eye", BlockType::EyeOn, 5, -1, true, 4, true, "BlockHit"},
      {"a closed eye", BlockType::EyeOff, 5, -1, false, 4, true, "BlockHit"},
      {"a beam on iron", BlockType::Iron, 5, -999, true, 5, true, ""},
      {"a skill block", BlockType::Skill, 5, -999, true, 5, true, ""},
      {"a fixed block", BlockType::Fixed, 2, -2, false, 0, false, "Destroy"},
  };
  for (const Case& c : cases) {
    BlockField f;
    BlockScript* b = f.Block(c.type, 0, 0, c.life);
    f.Place();
    // Called for its side effect: it takes the sound requests made so far, so those from building
    // and settling the field do not mix with the sounds of the hit.
    CountPlayed("");
    b->AddCurLife(c.change, c.isLaser, false);
    EXPECT_EQ(b->GetCurLife(), c.expectLife) << c.name;
    EXPECT_EQ(b->GetIsAlive(), c.alive) << c.name;
    // Taking the requests empties the record, so the list is kept in a local. Comparing the whole
    // list also catches an extra sound.
    const std::vector<std::string> played = audio::SFXManager::Instance().TakeRequested();
    if (*c.sound) {
      EXPECT_EQ(played, std::vector<std::string>{c.sound}) << c.name;
    } else {
      EXPECT_TRUE(played.empty()) << c.name;
    }
    // The number must follow the life down to the end: a block that has just been destroyed reads
    // "0". Unbreakable kinds are left out of this check.
    if (!IsUnbreakableType(c.type)) {
      EXPECT_EQ(b->lifeText->text, std::to_string(c.expectLife)) << c.name;
    }
  }
}

TEST(BlockHitTest, DeadBlockOnlyClicks) {
  BlockField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 0, 1);
  f.Place();
  // No frame runs after this hit, so the dead block is still in the container and b can be hit
  // once more.
  b->AddCurLife(-1, false, false);
  CountPlayed("");
  const int destroyed = profile::GameData::Instance().DestroyedBlock;
  b->AddCurLife(-1, true, false);  // a beam through the dying block in the same frame
  EXPECT_EQ(audio::SFXManager::Instance().TakeRequested(), std::vector<std::string>{"BlockHit"});
  EXPECT_EQ(profile::GameData::Instance().DestroyedBlock, destroyed);
}

// A destroyed block earns 10 plus the bonus collected so far, and the bonus grows by 5 with each
// one: 10, 15, 20, in all 45. LastChance doubles every amount, giving 20, 30, 40 and 90.
TEST(BlockDestroyTest, EffectShowsThePointsAndTheColour) {
  struct Case {
    bool lastChance;
    const char* texts[3];
    int points;
  } cases[] = {{false, {"+10", "+15", "+20"}, 45}, {true, {"+20", "+30", "+40"}, 90}};
  for (const Case& c : cases) {
    BlockField f;
    engine::Node* layer = f.EffectLayer();
    profile::GameData& gd = profile::GameData::Instance();
    // GameData is reached through a shared instance, so the flag is set in both cases rather than
    // left to whatever an earlier test put there.
    gd.LastChance = c.lastChance;
    std::vector<BlockScript*> row;
    // Lives of 1, 2 and 3, each taken in a single hit below. The points must come from the combo
    // and not from the size of the damage.
    for (int x = 0; x < 3; ++x) row.push_back(f.Block(BlockType::Square, x, 2, 1 + x));
    f.Place();
    for (int x = 0; x < 3; ++x) {
      // Copied before the hit, so that the flash or the destruction cannot change the colour the
      // effect is compared with.
      const engine::Color body = row[x]->blockImage->color;
      row[x]->AddCurLife(-(1 + x), false, false);
      std::vector<engine::Node*> fx = Effects(layer);
      // No frame runs between the hits, so earlier effects are still on the layer and the count
      // goes 1, 2, 3.
      ASSERT_EQ(fx.size(), static_cast<size_t>(x + 1));
      EXPECT_EQ(EffectText(fx.back()), c.texts[x]);
      // The destroy sound rises with the combo: 1 + BonusPoint / 200 after the bonus grew.
      EXPECT_FLOAT_EQ(audio::SFXManager::Instance().LastRequestPitch("Destroy"),
                      1.0f + 5.0f * (x + 1) / 200.0f);
      EXPECT_EQ(fx.back()->GetComponent<engine::ParticleSystem>()->startColor, body);
      // On the block's cell.
      const engine::Vec3 at = fx.back()->ScenePosition();
      // Cells are 65 units apart, so column x lies at 65 * x and row 2 at 130.
      EXPECT_FLOAT_EQ(at.x, 65.0f * x);
      EXPECT_FLOAT_EQ(at.y, 130.0f);
    }
    // The exact sum also requires the score to start from zero with each new field: the second
    // case must give 90, not 45 + 90.
    EXPECT_EQ(gd.NowPoint, c.points);
    EXPECT_EQ(CountPlayed("Destroy"), 3);
  }
}

// The triangle kinds share one sprite and differ only in its rotation, so a wrong angle is the
// only sign that two corners were mixed up.
TEST(BlockDestroyTest, DebrisByKind) {
  struct Case {
    BlockType type;
    const char* sprite;
    float rotation;
    int burst;  ///< 0: the template's own
  } cases[] = {
      {BlockType::Circle, "PARTICLE_CIRCLE", 0, 0},
      {BlockType::TriangleUL, "PARTICLE_TRIANGLE", 0, 0},
      {BlockType::TriangleUR, "PARTICLE_TRIANGLE", 90, 0},
      {BlockType::TriangleDL, "PARTICLE_TRIANGLE", 270, 0},
      {BlockType::TriangleDR, "PARTICLE_TRIANGLE", 180, 0},
      {BlockType::Dynamite, "PARTICLE_CIRCLE", 0, 60},
      {BlockType::LightBlock, "", 0, 60},
      {BlockType::Square, "", 0, 0},
  };
  for (const Case& c : cases) {
    BlockField f;
    engine::Node* layer = f.EffectLayer();
    BlockScript* b = f.Block(c.type, 0, 0, 1);
    f.Place();
    b->AddCurLife(-1, false, false);
    std::vector<engine::Node*> fx = Effects(layer);
    ASSERT_EQ(fx.size(), 1u) << BlockTypeName(c.type);
    const auto* ps = fx[0]->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(ps->sprite, c.sprite) << BlockTypeName(c.type);
    EXPECT_EQ(ps->startRotation, c.rotation) << BlockTypeName(c.type);
    // The burst of 60 and the wide 190 × 190 shape go together, for the two big blocks. Rows with
    // 0 make no statement about either.
    if (c.burst) {
      EXPECT_EQ(ps->burst, c.burst);
      EXPECT_EQ(ps->shapeSize, (engine::Vec2{190, 190}));
      // A burst size written after the system had fired would read back as 60 without changing the
      // particles already made, so the live particles are counted too.
      EXPECT_EQ(static_cast<int>(ps->Particles().size()), c.burst) << "set before it fired";
    }
  }
}

// Two blocks are hit in turn, a plain square and a light block, while a third with life 10 is left
// alone to show that a flash stays with the block that was hit.
TEST(BlockFlashTest, FlashesForAMomentAfterAHit) {
  BlockField f;
  BlockScript* big = f.Block(BlockType::Square, 0, 0, 10);
  BlockScript* small = f.Block(BlockType::Square, 1, 0, 3);
  BlockScript* light = f.Block(BlockType::LightBlock, -3, 2, 8);
  f.Place();
  for (BlockScript* b : {small, light}) {
    const engine::Color normal = b->defaultColor;
    b->AddCurLife(-1, false, false);
    // One frame is about 0.017 s, still inside the 0.04 s that the flash lasts.
    f.Frame();
    EXPECT_EQ(b->blockImage->color, b->hitColor);
    EXPECT_EQ(b->hitColor.a, 0.75f);
    EXPECT_EQ(b->lifeText->GetNode()->LocalScale(), (engine::Vec2{1.1f, 1.1f}));
    // The number swells on both blocks, but the kind symbol grows to 1.1 on the light block alone.
    const engine::Vec2 kind = b->typeImage->GetNode()->LocalScale();
    EXPECT_EQ(kind.x, b == light ? 1.1f : 1.0f) << "only a big block swells its symbol";
    for (int i = 0; i < 4; ++i) f.Frame();  // past 0.04 s
    // Five frames, about 0.083 s, have passed since the hit. By then lastLife has caught up with
    // the current life and both colour and scale are back to normal.
    EXPECT_EQ(b->lastLife, b->GetCurLife());
    EXPECT_EQ(b->blockImage->color, b->defaultColor);
    EXPECT_EQ(b->lifeText->GetNode()->LocalScale(), (engine::Vec2{1, 1}));
    EXPECT_EQ(b->typeImage->GetNode()->LocalScale(), (engine::Vec2{1, 1}));
    (void)normal;
  }
  // Healthy blocks keep their colour.
  EXPECT_EQ(big->blockImage->color, big->defaultColor);
}

TEST(BlockSizeTest, LifeTextAndBigSymbolScale) {
  BlockField f;
  BlockScript* square = f.Block(BlockType::Square, 0, 0);
  BlockScript* dyn = f.Block(BlockType::Dynamite, 3, 3);
  f.Place();
  square->ChangeBlockSize(0.5f);
  dyn->ChangeBlockSize(0.5f);
  EXPECT_EQ(square->lifeText->GetNode()->LocalScale(), (engine::Vec2{0.5f, 0.5f}));
  // The square's symbol ignores the new size, and only the big block passes the 0.5 on to its
  // symbol. The number shrinks on both.
  EXPECT_EQ(square->typeImage->GetNode()->LocalScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(dyn->lifeText->GetNode()->LocalScale(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(dyn->typeImage->GetNode()->LocalScale(), (engine::Vec2{0.5f, 0.5f}));
}

TEST(BlockToggleTest, BallsBounceOffAShutToggleAndBreakAnOpenOne) {
  BlockField f;
  engine::Node* balls = f.field->CreateChild("Balls");
  BlockScript* t = f.Block(BlockType::ToggleOff, 0, 0, 5);
  f.Place();
  // Sends a new ball against the underside of the toggle by calling the collision directly, so no
  // frames are needed and the result does not depend on ball movement.
  auto hitFromBelow = [&] {
    engine::Node* n = balls->CreateChild("Ball");
    // The start follows the toggle's current row: y = -44 while it is on row 0, and -65 - 44 =
    // -109 after the step down to row -1.
    n->SetLocalPosition(0, 65.0f * static_cast<float>(t->yPos) - 44);
    auto* ball = n->AddComponent<BallScript>();
    ball->SetSpd(0.3f, 0.9f);
    t->CheckCollision(*ball, -1);
    EXPECT_LT(ball->GetSpd().y, 0) << "bounced either way";
    // Removed at once rather than at the end of a frame, so the first ball is not around while
    // StepDown runs its frames.
    n->DestroyImmediate();
  };
  hitFromBelow();
  // A shut toggle turns the ball back but loses no life, and it hides its number while it cannot
  // be broken.
  EXPECT_EQ(t->GetCurLife(), 5);
  EXPECT_FALSE(t->lifeText->Enabled());
  // The step-down is what opens the toggle; until then it stays shut however often it is hit.
  f.StepDown(-1);
  ASSERT_TRUE(t->GetBreakable());
  EXPECT_TRUE(t->lifeText->Enabled());
  hitFromBelow();
  EXPECT_EQ(t->GetCurLife(), 4);
}

TEST(BlockEyeTest, OpensAndClosesOnGameTime) {
  BlockField f;
  BlockScript* open = f.Block(BlockType::EyeOn, 0, 0, 5);
  BlockScript* shut = f.Block(BlockType::EyeOff, 1, 0, 5);
  f.Place();
  // The open eye is the protected state: not breakable, number hidden, BLOCK_EYE_ON shown.
  // Checking the three together catches a switch that updates only some of them.
  auto expectState = [](BlockScript* b, bool breakable, const char* when) {
    EXPECT_EQ(b->GetBreakable(), breakable) << when;
    EXPECT_EQ(b->typeImage->sprite, breakable ? "BLOCK_EYE_OFF" : "BLOCK_EYE_ON") << when;
    EXPECT_EQ(b->lifeText->Enabled(), breakable) << when;
  };
  expectState(open, false, "start");
  expectState(shut, true, "start");
  // Paused: the eyes wait.
  f.world.SetTimeScale(0);
  // 200 frames are about 3.3 s of real time, longer than the 2 s switch period, so an eye that ran
  // on real time would have changed by now.
  for (int i = 0; i < 200; ++i) f.Frame();
  expectState(open, false, "paused");
  // The paused frames must not count towards the 2 s, or the check at 1.9 s below would already
  // see a switch.
  f.world.SetTimeScale(1);
  // 1/60 s frames: the first switch comes at 2 s.
  for (int i = 0; i < 115; ++i) f.Frame();
  expectState(open, false, "at 1.9 s");
  for (int i = 0; i < 10; ++i) f.Frame();
  expectState(open, true, "at 2.1 s");
  expectState(shut, false, "at 2.1 s");
  // The two blocks have swapped roles: the one that began open now takes the hit, and the one that
  // began shut refuses it.
  open->AddCurLife(-1, false, false);
  EXPECT_EQ(open->GetCurLife(), 4);
  shut->AddCurLife(-1, false, false);
  EXPECT_EQ(shut->GetCurLife(), 5) << "an open eye takes no ball damage";
  // 115 + 10 + 120 = 245 running frames, about 4.08 s, just past the second switch at 4 s.
  for (int i = 0; i < 120; ++i) f.Frame();
  expectState(open, false, "at 4.1 s");
}

TEST(BlockEyeTest, ClosesForGoodNextToTheBottomLine) {
  BlockField f;
  // Starts one row above -7, so a single step-down brings it to the row where the switching stops.
  BlockScript* eye = f.Block(BlockType::EyeOn, 0, -6, 5);
  BlockScript* high = f.Block(BlockType::EyeOff, 2, 6 + 2, 5);  // waiting
  f.Place();
  f.StepDown(-1);
  ASSERT_EQ(eye->yPos, -7);
  // 400 frames are about 6.7 s, time for three switches of an ordinary eye. Breakability is tested
  // on every frame, so even a short opening would be noticed.
  for (int i = 0; i < 400; ++i) {
    f.Frame();
    ASSERT_TRUE(eye->GetBreakable()) << "frame " << i;
  }
  EXPECT_EQ(eye->typeImage->sprite, "BLOCK_EYE_OFF");
  EXPECT_TRUE(eye->lifeText->Enabled());
  EXPECT_FALSE(high->lifeText->Enabled()) << "no number in the waiting area";
}

TEST(BlockEyeTest, OpenEyeSwallowsTheBall) {
  BlockField f;
  // The ball's burst appears on this layer, so the layer is made before the collision.
  engine::Node* layer = f.EffectLayer();
  engine::Node* balls = f.field->CreateChild("Balls");
  BlockScript* eye = f.Block(BlockType::EyeOn, 0, 0, 5);
  f.Place();
  engine::Node* n = balls->CreateChild("Ball");
  n->SetLocalPosition(0, -44);
  auto* ball = n->AddComponent<BallScript>();
  ball->SetSpd(0, 1);
  // A shut toggle bounces the ball back, but an open eye takes it out of play, and the eye's own
  // life stays at 5.
  eye->CheckCollision(*ball, -1);
  EXPECT_EQ(eye->GetCurLife(), 5);
  EXPECT_FALSE(ball->IsFlying()) << "the ball is out of play";
  ASSERT_GE(layer->ChildCount(), 1u);
  EXPECT_EQ(layer->Child(0)->Name(), "Effect_BallDestroy");
}

TEST(BlockDynamiteTest, ClearsTheWholeFieldButIron) {
  BlockField f;
  // The controller supplies the phase that has to change to Win once nothing breakable is left.
  f.Controller(Phase::WaitForMove);
  profile::GameData& gd = profile::GameData::Instance();
  BlockScript* dyn = f.Block(BlockType::Dynamite, 0, 3, 1);
  BlockScript* iron = f.Block(BlockType::Iron, 5, -5);
  std::vector<BlockScript*> others;
  const BlockType kinds[] = {BlockType::Square, BlockType::ToggleOff, BlockType::EyeOn,
                             BlockType::Circle, BlockType::Fixed};
  for (int i = 0; i < 20; ++i) {
    // i from 0 to 9 fills columns -5 to 4 on row -3, and i from 10 to 19 fills the same columns on
    // row 9.
    const int x = i % 10 - 5, y = i < 10 ? -3 : 9;  // ten in play, ten waiting
    // With life 50 these blocks cannot fall to a single point of damage, so their end must come
    // from the blast. The five kinds occur four times each and include shut toggles and open eyes,
    // which balls cannot hurt.
    others.push_back(f.Block(kinds[i % 5], x, y, 50));
  }
  f.Place();
  CountPlayed("");
  dyn->AddCurLife(-1, false, false);
  for (BlockScript* b : others) EXPECT_FALSE(b->GetIsAlive()) << BlockTypeName(b->blockType);
  // The 20 others and the dynamite itself; the iron block is not counted. The points below are
  // therefore 210 + 1050 = 1260.
  EXPECT_EQ(gd.DestroyedBlock, 21);
  // 21 blocks in one combo: 10, 15, ... 110.
  EXPECT_EQ(gd.NowPoint, 21 * 10 + 5 * (20 * 21 / 2));
  const std::vector<std::string> played = audio::SFXManager::Instance().TakeRequested();
  // The explosion is heard once, while each of the 21 destroyed blocks asks for its own destroy
  // sound.
  EXPECT_EQ(std::count(played.begin(), played.end(), "Dynamite"), 1);
  EXPECT_EQ(std::count(played.begin(), played.end(), "Destroy"), 21);
  // Nothing breakable is left: the stage is won; the iron block flies off with the rest.
  EXPECT_EQ(f.controller->GetPhase(), Phase::Win);
  EXPECT_TRUE(iron->isEnd);
}

// A single hit on the first dynamite also takes the second one and the square between them, so the
// count reaches 0 and the phase goes to Win.
TEST(BlockDynamiteTest, StageGoesOnWhileBreakableBlocksRemain) {
  BlockField f;
  f.Controller(Phase::WaitForMove);
  BlockScript* dyn = f.Block(BlockType::Dynamite, 0, 3, 1);
  BlockScript* second = f.Block(BlockType::Dynamite, 3, -3, 1);
  f.Block(BlockType::Square, 0, 0);
  f.Place();
  dyn->AddCurLife(-1, false, false);
  EXPECT_FALSE(second->GetIsAlive()) << "another dynamite goes off in the chain";
  EXPECT_EQ(f.blocks->CountBlock(), 0);
  EXPECT_EQ(f.controller->GetPhase(), Phase::Win);
}

// Every shock item of the field, as cells.
std::vector<Cell> ShockCells(const BlockField& f) {
  // Cells are listed in container order, and a caller below treats the first entry as the first
  // charge placed.
  std::vector<Cell> out;
  for (int i = 0; i < f.items->ChildCount(); ++i)
    if (ItemScript* it = f.items->GetChildScript(i); it && it->GetItemType() == ItemType::Shock)
      out.push_back({it->xPos, it->yPos});
  return out;
}

// Repeats four positions with twelve seeds each, because the cells are drawn at random. Three of
// the positions are near an edge or below the rows where charges can land, where the drawing range
// is cut off.
TEST(BlockShockTest, ScattersFiveChargesOnFreeCellsInReach) {
  struct Case {
    int x, y;
  } cases[] = {{5, -8}, {-5, 5}, {0, 0}, {4, -1}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      BlockField f;
      f.world.Rng().Seed(seed);
      BlockScript* shock = f.Block(BlockType::ItemShock, c.x, c.y, 1);
      // Neighbours that must not be landed on.
      std::set<Cell> taken{{c.x, c.y}};
      // dx takes only -1 and 1, and a neighbour outside columns -5 to 5 is left out: a block on
      // column 5 gets iron on column 4 only.
      for (int dx = -1; dx <= 1; dx += 2)
        if (c.x + dx >= -5 && c.x + dx <= 5) {
          f.Block(BlockType::Iron, c.x + dx, c.y);
          taken.insert({c.x + dx, c.y});
        }
      // An item on the cell above shows that charges avoid cells held by items as well as those
      // held by blocks.
      f.Item(ItemType::Ball1, c.x, c.y + 1);
      taken.insert({c.x, c.y + 1});
      f.Place();
      shock->AddCurLife(-1, false, false);
      const std::vector<Cell> cells = ShockCells(f);
      // All five charges must find a place even though up to four nearby cells, including the
      // block's own, are taken.
      EXPECT_EQ(cells.size(), 5u) << c.x << ", " << c.y << " seed " << seed;
      std::set<Cell> seen;
      for (const Cell& cell : cells) {
        SCOPED_TRACE(testing::Message() << "block " << c.x << ", " << c.y << " seed " << seed
                                        << " item " << cell.first << ", " << cell.second);
        EXPECT_TRUE(seen.insert(cell).second) << "two on one cell";
        EXPECT_FALSE(taken.count(cell)) << "on a taken cell";
        // The radius starts at 3 and grows by one after the first attempt, then every ten.
        EXPECT_GE(cell.first, std::max(c.x - 13, -5));
        // The upper end of the draw is exclusive, hence the -1: around column 0 the limit is
        // min(13, 5) - 1 = 4.
        EXPECT_LE(cell.first, std::min(c.x + 13, 5) - 1) << "column 5 is never drawn";
        // For the block on row -8 the lower limit is max(-21, -6) = -6, so its charges land above
        // it, inside the field.
        EXPECT_GE(cell.second, std::max(c.y - 13, -6));
        EXPECT_LE(cell.second, std::min(c.y + 13, 6) - 1) << "nor a row above 5";
      }
    }
  }
}

TEST(BlockShockTest, NearFieldFirstAndGivesUpWhenFull) {
  // In an empty field the first draws use the small radius: 3, then 4 up to attempt 11.
  int outerRing = 0;
  // Many seeds are used because a single run need not place a charge on the outer ring; the ring
  // is judged over all 20 together.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    BlockField f;
    f.world.Rng().Seed(seed);
    BlockScript* shock = f.Block(BlockType::ItemShock, 0, 0, 1);
    f.Place();
    shock->AddCurLife(-1, false, false);
    const std::vector<Cell> cells = ShockCells(f);
    ASSERT_EQ(cells.size(), 5u);
    // Radius 3 with an exclusive upper end covers columns -3 to 2.
    EXPECT_GE(cells[0].first, -3);
    EXPECT_LE(cells[0].first, 2);
    for (const Cell& c : cells) {
      // Radius 4 covers -4 to 3 on both axes. A charge further out would mean that the radius grew
      // too early.
      EXPECT_GE(c.first, -4);
      EXPECT_LE(c.first, 3);
      EXPECT_GE(c.second, -4);
      EXPECT_LE(c.second, 3);
      // Adds one for a charge on the ring that radius 4 reaches and radius 3 does not.
      outerRing += c.first == -4 || c.first == 3 || c.second == -4 || c.second == 3;
    }
  }
  EXPECT_GT(outerRing, 0) << "the radius grows after the first attempt";
  // Every cell it could draw is taken: nothing is placed, and the search ends.
  BlockField f;
  BlockScript* shock = f.Block(BlockType::ItemShock, 0, 0, 1);
  // Columns -5 to 4 and rows -6 to 5 are the 120 cells a charge can be drawn on. Iron takes all of
  // them but the shock block's own.
  for (int x = -5; x <= 4; ++x)
    for (int y = -6; y <= 5; ++y)
      if (x != 0 || y != 0) f.Block(BlockType::Iron, x, y);
  f.Place();
  // That this call returns is part of the test: a search without a limit on its attempts would
  // never end here.
  shock->AddCurLife(-1, false, false);
  EXPECT_TRUE(ShockCells(f).empty());
  // The only free cell is far away: it is found once the radius has grown.
  BlockField g;  // current from here on
  g.world.Rng().Seed(3);
  // The free cell (-5, 0) is nine columns away, so it cannot be drawn before the radius has grown
  // from 3 to 9.
  BlockScript* far = g.Block(BlockType::ItemShock, 4, 5, 1);
  for (int x = -5; x <= 4; ++x)
    for (int y = -6; y <= 5; ++y)
      if ((x != 4 || y != 5) && (x != -5 || y != 0)) g.Block(BlockType::Iron, x, y);
  g.Place();
  far->AddCurLife(-1, false, false);
  std::vector<Cell> cells = ShockCells(g);
  // One charge fills the only free cell, so a second can never be placed. None at all is accepted
  // too, as the draws may miss that cell.
  ASSERT_LE(cells.size(), 1u);
  for (const Cell& c : cells) EXPECT_EQ(c, (Cell{-5, 0}));
}

TEST(BlockCoinTest, ReleasesACoinCollectedAtOnce) {
  BlockField f;
  BlockScript* coin = f.Block(BlockType::ItemCoin, 2, -3, 1);
  f.Place();
  coin->AddCurLife(-1, false, false);
  // Looked up before any frame runs, so the coin must appear on the block's cell during the hit
  // itself.
  ItemScript* item = f.items->GetItemByPos(2, -3);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemType(), ItemType::Coin);
  EXPECT_EQ(item->GetBindCode(), -1);
  // Collecting may either have marked the coin as used or already have destroyed its node; both
  // count as collected.
  EXPECT_TRUE(item->GetIsUsed() || item->GetNode()->IsDestroyed());
}

TEST(BlockBeamTest, LaserAndBombBlocksFireAsTheyBreak) {
  // A 5 × 5 patch of squares around the firing block at (0, 0).
  struct Case {
    BlockType type;
    std::vector<Cell> gone;  ///< besides the firing block
  } cases[] = {
      {BlockType::LaserH, {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}}},
      {BlockType::LaserV, {{0, -2}, {0, -1}, {0, 1}, {0, 2}}},
      {BlockType::LaserVH, {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {0, -2}, {0, -1}, {0, 1}, {0, 2}}},
      {BlockType::LaserX, {{-2, -2}, {-1, -1}, {1, 1}, {2, 2}, {-2, 2}, {-1, 1}, {1, -1}, {2, -2}}},
      {BlockType::Bomb, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    BlockField f;
    f.EffectLayer();
    BlockScript* source = f.Block(c.type, 0, 0, 1);
    // The 24 squares around the centre are stored with their cells, so that each can be compared
    // with the list of cells to be cleared.
    std::vector<std::pair<Cell, BlockScript*>> patch;
    for (int x = -2; x <= 2; ++x)
      for (int y = -2; y <= 2; ++y)
        if (x || y) patch.push_back({{x, y}, f.Block(BlockType::Square, x, y, 50)});
    f.Place();
    source->AddCurLife(-1, false, false);
    // Survivors are checked as strictly as losses: the bomb must clear its 8 neighbours and leave
    // the outer ring of 16 standing.
    for (auto& [cell, b] : patch) {
      const bool expectGone = std::find(c.gone.begin(), c.gone.end(), cell) != c.gone.end();
      EXPECT_EQ(!b->GetIsAlive(), expectGone)
          << BlockTypeName(c.type) << " at " << cell.first << ", " << cell.second;
    }
  }
}

TEST(BlockMoveUpTest, OneRowUpOrOffTheTop) {
  // On the top row 5 a breakable block is destroyed and scored, while iron flies off without a
  // score. A dynamite reaches its end one row sooner, because its 3 × 3 cells centred on row 4
  // already touch row 5. Skill blocks and waiting blocks do not move.
  struct Case {
    const char* name;
    BlockType type;
    int y;
    int expectRow;
    bool alive, flying;
  } cases[] = {
      {"square below the top", BlockType::Square, 3, 4, true, false},
      {"iron below the top", BlockType::Iron, -2, -1, true, false},
      {"square on the top row", BlockType::Square, 5, 5, false, false},
      {"shut toggle on the top row", BlockType::ToggleOff, 5, 5, false, false},
      {"iron on the top row", BlockType::Iron, 5, 5, false, true},
      {"dynamite reaching the buffer row", BlockType::Dynamite, 4, 4, false, false},
      {"dynamite lower down", BlockType::Dynamite, 2, 3, true, false},
      {"skill block", BlockType::Skill, -8, -8, true, false},
      {"waiting block", BlockType::Square, 8, 8, true, false},
  };
  for (const Case& c : cases) {
    BlockField f;
    BlockScript* b = f.Block(c.type, 0, c.y, 5);
    f.Place();
    const int destroyed = profile::GameData::Instance().DestroyedBlock;
    b->Skill_MoveUp();
    EXPECT_EQ(b->yPos, c.expectRow) << c.name;
    EXPECT_EQ(b->GetIsAlive(), c.alive) << c.name;
    EXPECT_EQ(b->isEnd, c.flying) << c.name;
    // A block that flies off is no longer alive either, so being dead is not enough: only one that
    // is dead and not flying adds to the destroyed count.
    const bool scored = !c.alive && !c.flying;
    EXPECT_EQ(profile::GameData::Instance().DestroyedBlock, destroyed + (scored ? 1 : 0)) << c.name;
    if (c.alive && c.expectRow != c.y) {
      EXPECT_TRUE(b->GetIsMove()) << c.name;
      // The row number changes at once but the node slides there over several frames, so its
      // position is compared only after settling: row 4 is 260.
      ASSERT_TRUE(f.Settle());
      EXPECT_FLOAT_EQ(b->GetNode()->LocalPosition().y, 65.0f * c.expectRow) << c.name;
    }
  }
}

TEST(BlockShockHitTest, SparkleAndOnePoint) {
  BlockField f;
  BlockScript* b = f.Block(BlockType::Square, 0, 0, 5);
  f.Place();
  // The sparkle is switched on and off rather than destroyed, so this pointer can be used to the
  // end of the test.
  engine::Node* spark = b->shockParticle.Get();
  ASSERT_NE(spark, nullptr);
  // With false only the sparkle shows and the life stays at 5; with true the shock also takes one
  // point.
  b->ShockHit(false);
  EXPECT_TRUE(spark->ActiveSelf());
  EXPECT_EQ(b->GetCurLife(), 5);
  b->ShockHit(true);
  EXPECT_EQ(b->GetCurLife(), 4);
  // It goes out once its particles are spent, ready for the next shock.
  for (int i = 0; i < 60 && spark->ActiveSelf(); ++i) f.Frame();
  // The loop allows 60 frames, one second, for the particles to run out.
  EXPECT_FALSE(spark->ActiveSelf());
}

}  // namespace
}  // namespace game
