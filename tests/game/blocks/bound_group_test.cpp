// Bound groups: linking by bind code, the first member drawing the group, one shared life,
// breaking together, setting the group's life, moving as a whole, the vertical pull-together
// across the buffer row, lone bind blocks turning into squares, the group's sparkle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/colliders/Collider.h"
#include "game/blocks/BlockField.h"
#include "game/field/BallScript.h"
#include "profile/GameData.h"

namespace game {
namespace {

using testing_blocks::BlockField;
using testing_blocks::BodyShown;
using testing_blocks::CountPlayed;

// A field built as the stage start builds it: partners are linked before the first placement.
struct GroupField : BlockField {
  GroupField() { Controller(Phase::PrepareGame); }
  std::vector<BlockScript*> Row(BlockType type, int x0, int y, int n, int code, int life = 10) {
    std::vector<BlockScript*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(type == BlockType::BindV ? Block(type, x0, y + i, life, code)
                                             : Block(type, x0 + i, y, life, code));
    return out;
  }
  /// Places the field and hands over to play.
  void Start() {
    Place();
    controller->SetPhase(Phase::WaitForShoot);
  }
};

TEST(BindLinkTest, ThreeInARowDrawnByTheFirst) {
  GroupField f;
  std::vector<BlockScript*> g = f.Row(BlockType::BindH, -1, 2, 3, 4);
  f.Start();
  f.ExpectValid();
  EXPECT_FALSE(g[0]->bindL);
  EXPECT_EQ(g[0]->bindR.Get(), g[1]);
  EXPECT_EQ(g[1]->bindL.Get(), g[0]);
  EXPECT_EQ(g[1]->bindR.Get(), g[2]);
  EXPECT_EQ(g[2]->bindL.Get(), g[1]);
  EXPECT_FALSE(g[2]->bindR);
  EXPECT_EQ(BlockScript::GetBindHCount(g[0], 0), 3);
  EXPECT_EQ(BlockScript::GetBindHCount(g[1], 5), 7);
  EXPECT_EQ(BlockScript::GetBindHCount(nullptr, 2), 2);

  // The first member stands at the group's centre with an image over all three cells.
  EXPECT_FLOAT_EQ(g[0]->bindHPos, 65);
  EXPECT_EQ(g[0]->GetNode()->LocalPosition().xy(), (engine::Vec2{0, 130}));
  EXPECT_FLOAT_EQ(g[0]->blockImage->size.x, g[1]->blockImage->size.x + 130);
  EXPECT_EQ(g[0]->blockImage->size.y, g[1]->blockImage->size.y);
  // Its collider and sparkle stay on its own cell.
  EXPECT_EQ(g[0]->GetNode()->GetComponent<engine::Collider>()->offset, (engine::Vec2{-65, 0}));
  EXPECT_EQ(g[0]->shockParticle->LocalPosition().xy(), (engine::Vec2{-65, 0}));
  EXPECT_TRUE(BodyShown(*g[0]));
  EXPECT_TRUE(g[0]->lifeText->Enabled());
  for (BlockScript* b : {g[1], g[2]}) {
    EXPECT_FALSE(BodyShown(*b));
    EXPECT_FALSE(b->lifeText->Enabled());
    EXPECT_FLOAT_EQ(b->bindHPos, 0);
    EXPECT_TRUE(testing_blocks::ColliderOn(*b)) << "every member can be hit";
  }
}

TEST(BindLinkTest, CodesAndKindsMakeTheGroups) {
  GroupField f;
  BlockScript* a = f.Block(BlockType::BindH, 0, 0, 10, 1);
  BlockScript* b = f.Block(BlockType::BindH, 1, 0, 10, 2);  // another code
  BlockScript* v = f.Block(BlockType::BindV, 2, 0, 10, 1);  // another kind
  BlockScript* w = f.Block(BlockType::BindV, 2, 1, 10, 1);
  BlockScript* s = f.Block(BlockType::Square, 3, 0, 10, 1);
  f.Place();
  EXPECT_FALSE(a->HasBindPartner());
  EXPECT_FALSE(b->HasBindPartner());
  EXPECT_EQ(v->bindU.Get(), w);
  EXPECT_EQ(w->bindD.Get(), v);
  EXPECT_FALSE(v->bindR);
  // While the field is built a lone bind block keeps its kind.
  EXPECT_EQ(a->blockType, BlockType::BindH);
  EXPECT_EQ(b->blockType, BlockType::BindH);
  f.controller->SetPhase(Phase::WaitForShoot);
  f.StepDown(-1);
  EXPECT_EQ(a->blockType, BlockType::Square);
  EXPECT_EQ(b->blockType, BlockType::Square);
  EXPECT_EQ(a->typeImage->size, (engine::Vec2{0, 0})) << "no link symbol on a square";
  EXPECT_EQ(v->blockType, BlockType::BindV);
  EXPECT_EQ(w->blockType, BlockType::BindV);
  EXPECT_EQ(s->blockType, BlockType::Square);
}

TEST(BindLifeTest, OneLifeForTheGroup) {
  GroupField f;
  engine::Node* balls = f.field->CreateChild("Balls");
  std::vector<BlockScript*> g = f.Row(BlockType::BindH, -1, 2, 3, 4);
  f.Start();
  // A ball from below into the middle member.
  engine::Node* n = balls->CreateChild("Ball");
  n->SetLocalPosition(0, 130 - 44);
  auto* ball = n->AddComponent<BallScript>();
  ball->SetSpd(0, 1);
  g[1]->CheckCollision(*ball, -1);
  for (BlockScript* b : g) {
    EXPECT_EQ(b->GetCurLife(), 9);
    EXPECT_EQ(b->lifeText->text, "9");
  }
  EXPECT_EQ(CountPlayed("BlockHit"), 3);
  // Shock and beams too; healing as well.
  g[2]->ShockHit(true);
  g[0]->AddCurLife(2, true, false);
  for (BlockScript* b : g) EXPECT_EQ(b->GetCurLife(), 10);
  // A partner's own share is not passed on again.
  g[1]->AddCurLife(-1, false, true);
  EXPECT_EQ(g[0]->GetCurLife(), 10);
  EXPECT_EQ(g[1]->GetCurLife(), 9);
}

TEST(BindLifeTest, BreaksTogetherEachMemberScoring) {
  for (int hit = 0; hit < 3; ++hit) {
    GroupField f;
    profile::GameData& gd = profile::GameData::Instance();
    std::vector<BlockScript*> g = f.Row(BlockType::BindV, 2, -2, 3, 7, 4);
    BlockScript* other = f.Block(BlockType::Square, 0, 0, 4);
    f.Start();
    CountPlayed("");
    g[hit]->AddCurLife(-4, false, false);
    for (BlockScript* b : g) {
      EXPECT_FALSE(b->GetIsAlive()) << "hit member " << hit;
      EXPECT_TRUE(b->GetNode()->IsDestroyed());
    }
    EXPECT_TRUE(other->GetIsAlive());
    EXPECT_EQ(gd.DestroyedBlock, 3);
    EXPECT_EQ(gd.NowPoint, 10 + 15 + 20);
    EXPECT_EQ(CountPlayed("Destroy"), 3);
    EXPECT_EQ(f.blocks->CountBlock(), 1);
  }
}

TEST(BindLifeTest, FirstMemberLeftAloneIsAPlainSquareOnItsOwnCell) {
  // Members made with unequal lives: a hit on the first member breaks its partner (life 1)
  // and leaves it alone with 4. From the next step-down it is a square: drawn, hit and
  // sparkling on its own cell only, like any square.
  struct Case {
    BlockType type;
    engine::Vec2 partner;  ///< the partner's cell, next to the first member's (0, 3)
  } cases[] = {{BlockType::BindH, {1, 3}}, {BlockType::BindV, {0, 4}}};
  for (const Case& c : cases) {
    GroupField f;
    BlockScript* first = f.Block(c.type, 0, 3, 5, 7);
    f.Block(c.type, static_cast<int>(c.partner.x), static_cast<int>(c.partner.y), 1, 7);
    BlockScript* square = f.Block(BlockType::Square, -4, 3, 5);
    f.Start();
    ASSERT_GT(first->bindHPos + first->bindVPos, 0) << "laid out as a group of two";
    first->AddCurLife(-1, false, false);
    f.Frame();  // the partner is gone at the end of the frame
    f.StepDown(-1);
    SCOPED_TRACE(BlockTypeName(c.type));
    EXPECT_EQ(first->blockType, BlockType::Square);
    EXPECT_EQ(first->GetCurLife(), 4);
    EXPECT_FLOAT_EQ(first->bindHPos, 0);
    EXPECT_FLOAT_EQ(first->bindVPos, 0);
    EXPECT_EQ(first->GetNode()->LocalPosition().xy(), (engine::Vec2{0, 130}));
    EXPECT_EQ(first->GetNode()->GetComponent<engine::Collider>()->offset, (engine::Vec2{0, 0}));
    EXPECT_EQ(first->blockImage->size, square->blockImage->size);
    EXPECT_EQ(first->shockParticle->LocalPosition().xy(), (engine::Vec2{0, 0}));
    EXPECT_EQ(first->lifeText->GetNode()->LocalPosition().xy(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(BodyShown(*first));
    EXPECT_TRUE(first->lifeText->Enabled());
  }
}

TEST(BindLifeTest, AFirstMemberLeftAloneWhereItCannotMoveGoesBackOntoItsCell) {
  // As above, but a fixed block under the group holds it: the step-down leaves the first
  // member where it stood, drawn at the group's centre; as a square it slides back onto its
  // own cell, its image and collider where balls meet it.
  GroupField f;
  BlockScript* first = f.Block(BlockType::BindH, 0, 3, 5, 7);
  f.Block(BlockType::BindH, 1, 3, 1, 7);
  f.Block(BlockType::Fixed, 0, 2, 9);
  f.Start();
  ASSERT_FLOAT_EQ(first->bindHPos, 32.5f);
  first->AddCurLife(-1, false, false);
  f.Frame();
  f.StepDown(-1);
  EXPECT_EQ(first->blockType, BlockType::Square);
  EXPECT_EQ(first->yPos, 3);  // held by the fixed block
  EXPECT_EQ(first->GetNode()->LocalPosition().xy(), (engine::Vec2{0, 195}));
  f.ExpectValid();
}

TEST(BindLifeTest, SetCurLifeOnlyThroughTheFirstMember) {
  GroupField f;
  std::vector<BlockScript*> h = f.Row(BlockType::BindH, -2, 0, 3, 1);
  std::vector<BlockScript*> v = f.Row(BlockType::BindV, 4, -3, 2, 2);
  f.Start();
  h[1]->SetCurLife(25, false);
  v[1]->SetCurLife(25, false);
  for (BlockScript* b : h) EXPECT_EQ(b->GetCurLife(), 10);
  for (BlockScript* b : v) EXPECT_EQ(b->GetCurLife(), 10);
  h[0]->SetCurLife(25, false);
  v[0]->SetCurLife(30, false);
  for (BlockScript* b : h) {
    EXPECT_EQ(b->GetCurLife(), 25);
    EXPECT_EQ(b->lifeText->text, "25");
  }
  for (BlockScript* b : v) EXPECT_EQ(b->GetCurLife(), 30);
}

TEST(BindMoveTest, HorizontalGroupMovesWholeOrNotAtAll) {
  struct Case {
    const char* name;
    int ironUnder;  ///< member with an iron block under it; -1 none
    bool moves;
  } cases[] = {{"free", -1, true},
               {"iron under the left", 0, false},
               {"iron under the middle", 1, false},
               {"iron under the right", 2, false}};
  for (const Case& c : cases) {
    // Created in a scrambled order, so the step-down meets the members in every order.
    for (int order = 0; order < 3; ++order) {
      GroupField f;
      BlockScript* g[3];
      for (int k = 0; k < 3; ++k) {
        const int i = (k + order) % 3;
        g[i] = f.Block(BlockType::BindH, i - 1, 0, 10, 3);
      }
      if (c.ironUnder >= 0) f.Block(BlockType::Iron, c.ironUnder - 1, -1);
      BlockScript* above = f.Block(BlockType::Square, 0, 1);
      f.Start();
      f.StepDown(-1);
      for (BlockScript* b : g) EXPECT_EQ(b->yPos, c.moves ? -1 : 0) << c.name << " " << order;
      EXPECT_EQ(above->yPos, c.moves ? 0 : 1) << c.name;
      f.ExpectValid();
    }
  }
}

TEST(BindMoveTest, ChainWalksMoveAndReport) {
  {
    GroupField f;
    std::vector<BlockScript*> g = f.Row(BlockType::BindH, -1, 0, 3, 3);
    f.Start();
    f.Frame();  // a fresh frame: nobody handled yet
    EXPECT_FALSE(BlockScript::GetBindRIsImmovable(g[1], 0, -1, false));
    for (BlockScript* b : g) EXPECT_EQ(b->yPos, -1) << "the walk moved the whole group";
    EXPECT_FALSE(BlockScript::GetBindRIsImmovable(nullptr, 0, -1, false));
  }
  {
    GroupField f;
    std::vector<BlockScript*> g = f.Row(BlockType::BindH, -1, 0, 3, 3);
    f.Block(BlockType::Iron, -1, -1);
    f.Start();
    f.Frame();
    // From the middle leftwards: the left member is held, so the middle one is too.
    EXPECT_TRUE(BlockScript::GetBindLIsImmovable(g[1], 0, -1, false));
    for (BlockScript* b : g) EXPECT_EQ(b->yPos, 0);
  }
}

TEST(BindMoveTest, VerticalGroupPulledTogetherAcrossTheBufferRow) {
  struct Case {
    int members;
    float textY;  ///< life text height over the image centre after the step
  } cases[] = {{2, 0}, {4, -65}};
  for (const Case& c : cases) {
    GroupField f;
    std::vector<BlockScript*> g = f.Row(BlockType::BindV, 1, 7, c.members, 5);
    f.Block(BlockType::Square, -3, 1);  // keeps the step at one row
    f.Start();
    f.StepDown(-1);
    // The lowest member crossed the buffer row and landed on 5; the rest follow it closely.
    for (int i = 0; i < c.members; ++i) EXPECT_EQ(g[i]->yPos, 5 + i) << c.members;
    EXPECT_FLOAT_EQ(g[0]->bindVPos, 32.5f * static_cast<float>(c.members - 1));
    EXPECT_TRUE(BodyShown(*g[0]));
    EXPECT_TRUE(g[0]->lifeText->Enabled());
    // A group reaching into the waiting area shows its life in the visible part.
    EXPECT_FLOAT_EQ(g[0]->lifeText->GetNode()->LocalPosition().y, c.textY) << c.members;
    EXPECT_EQ(g[0]->GetNode()->LocalPosition().y, 325 + g[0]->bindVPos);
    f.StepDown(-1);
    for (int i = 0; i < c.members; ++i) EXPECT_EQ(g[i]->yPos, 4 + i);
    EXPECT_FLOAT_EQ(g[0]->lifeText->GetNode()->LocalPosition().y, 0);
    f.ExpectValid();
  }
}

TEST(BindShockTest, SparkleSpreadsOverTheGroup) {
  GroupField f;
  std::vector<BlockScript*> g = f.Row(BlockType::BindH, 0, 0, 3, 8);
  f.Start();
  g[2]->ShockHit(false);
  for (BlockScript* b : g) EXPECT_TRUE(b->shockParticle->ActiveSelf());
  for (BlockScript* b : g) EXPECT_EQ(b->GetCurLife(), 10);
}

}  // namespace
}  // namespace game
