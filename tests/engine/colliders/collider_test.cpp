// Colliders on nodes: casts see them where their node is now, with tags and nodes named;
// disabled, inactive and destroyed colliders are not seen.
#include <gtest/gtest.h>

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
