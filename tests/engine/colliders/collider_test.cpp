// Colliders on nodes: casts see them where their node is now, with tags and nodes named;
// disabled, inactive and destroyed colliders are not seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/colliders/Collider.h"
#include "engine/colliders/PhysicsScene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Collider* AddBlock(Node& parent, const char* name, Vec2 at) {
  Node* n = parent.CreateChild(name);
  n->SetLocalPosition(at.x, at.y);
  auto* c = n->AddComponent<Collider>();
  c->tag = "Block";
  return c;
}

TEST(ColliderTest, CastFollowsNodesAndFlags) {
  World w;
  PhysicsScene& ps = PhysicsScene::Of(w);
  uint32_t object = ps.LayerBit("Object");
  Node* field = w.SceneRoot().CreateChild("Field");
  Collider* a = AddBlock(*field, "A", {0, 100});
  std::vector<CastHit> hits;
  ps.CircleCastAll({0, 0}, 12, {0, 1}, 200, object, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->GetNode()->Name(), "A");
  EXPECT_EQ(hits[0].collider->tag, "Block");
  EXPECT_NEAR(hits[0].centroid.y, 100 - 32.5f - 12, 1e-3);

  a->GetNode()->SetLocalPosition(0, 150);  // moved: the cast sees the new place
  hits.clear();
  ps.CircleCastAll({0, 0}, 12, {0, 1}, 200, object, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].centroid.y, 150 - 32.5f - 12, 1e-3);

  field->SetLocalScale({2, 2});  // a scaled field scales its colliders
  auto h = ps.CircleCast({0, 0}, 12, {0, 1}, 1000, object);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->centroid.y, 300 - 65 - 12, 1e-3);
  field->SetLocalScale({1, 1});

  a->SetEnabled(false);
  EXPECT_FALSE(ps.CircleCast({0, 0}, 12, {0, 1}, 200, object));
  a->SetEnabled(true);
  a->GetNode()->SetActive(false);
  EXPECT_FALSE(ps.CircleCast({0, 0}, 12, {0, 1}, 200, object));
  a->GetNode()->SetActive(true);
  EXPECT_TRUE(ps.CircleCast({0, 0}, 12, {0, 1}, 200, object));
  EXPECT_FALSE(ps.CircleCast({0, 0}, 12, {0, 1}, 200, ps.LayerBit("UI")));
  a->GetNode()->DestroyImmediate();
  EXPECT_FALSE(ps.CircleCast({0, 0}, 12, {0, 1}, 200, object));
  EXPECT_EQ(ps.Count(), 0u);
}

// Two colliders met at the same distance come in the order they were added. Switching one
// out of the queries and back keeps that order; disabling the component re-adds it last.
TEST(ColliderTest, QueryableSwitchKeepsTheOrderOfTies) {
  World w;
  PhysicsScene& ps = PhysicsScene::Of(w);
  uint32_t object = ps.LayerBit("Object");
  Collider* a = AddBlock(w.SceneRoot(), "A", {-40, 100});
  Collider* b = AddBlock(w.SceneRoot(), "B", {40, 100});
  auto names = [&] {
    std::vector<CastHit> hits;
    ps.CircleCastAll({0, 0}, 12, {0, 1}, 200, object, hits);
    std::string out;
    for (const CastHit& h : hits) out += h.collider->GetNode()->Name();
    return out;
  };
  ASSERT_EQ(names(), "AB");
  a->SetQueryable(false);
  EXPECT_EQ(names(), "B");
  EXPECT_FALSE(ps.OverlapPoint({-40, 100}));
  a->SetQueryable(true);
  EXPECT_EQ(names(), "AB");
  EXPECT_EQ(ps.Count(), 2u);

  // Off while the component goes through a disable: it comes back still off.
  a->SetQueryable(false);
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(names(), "B");
  a->SetQueryable(true);
  EXPECT_EQ(names(), "BA");  // re-added by the enable: last among ties
  (void)b;
}

TEST(ColliderTest, InstantiatedTemplateCollidesAndPointFindsTopmost) {
  World w;
  PhysicsScene& ps = PhysicsScene::Of(w);
  Node templ("Block");
  templ.AddComponent<Collider>()->tag = "Block";
  Node* bg = w.SceneRoot().CreateChild("Background");
  auto* bgc = bg->AddComponent<Collider>();
  bgc->size = {720, 1280};
  bgc->tag = "Object";
  Node* b = Instantiate(templ, &w.SceneRoot());
  b->SetLocalPosition(65, 65);
  Collider* top = ps.OverlapPoint({60, 70});
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->tag, "Block");
  EXPECT_EQ(ps.OverlapPoint({-300, 0})->tag, "Object");
  EXPECT_EQ(ps.OverlapPoint({2000, 0}), nullptr);
  b->Destroy();
  w.FlushDestroyed();
  EXPECT_EQ(ps.OverlapPoint({60, 70})->tag, "Object");
}

}  // namespace
}  // namespace engine
