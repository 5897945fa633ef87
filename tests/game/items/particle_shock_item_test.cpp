// The shock charge between volleys: released where the shock item was, it moves to the
// overlay layer, waits its turn, flies to the special button and adds its gauge points.
#include "game/items/ParticleShockItem.h"

#include <gtest/gtest.h>

#include "game/items/ItemField.h"

namespace game {
namespace {

using testing_items::CountPlayed;
using testing_items::ItemField;

// Returns the i-th live charge on the layer in child order, or null when there are fewer. Nodes
// already marked destroyed are skipped, since they can still be among the children.
ParticleShockItem* Charge(const ParticleManager* layer, int i = 0) {
  int seen = 0;
  for (const auto& child : layer->GetNode()->Children())
    if (auto* c = child->GetComponent<ParticleShockItem>(); c && !child->IsDestroyed())
      if (seen++ == i) return c;
  return nullptr;
}

TEST(ShockChargeTest, FliesToTheSpecialButtonAndFillsAFifthOfTheGauge) {
  ItemField f;
  ItemScript* shock = f.Item(ItemType::Shock, 1, -2);
  f.Place();
  CountPlayed("GetItem");
  shock->UseItem(nullptr);
  // Using the item only marks its node destroyed, so the node can still be asked about it before
  // the next frame.
  EXPECT_TRUE(shock->GetNode()->IsDestroyed());
  EXPECT_EQ(CountPlayed("GetItem"), 1);
  ParticleShockItem* charge = Charge(f.effects);
  ASSERT_NE(charge, nullptr) << "released on the field effect layer";
  // Cell (1, -2) times 65: the charge starts where the item stood.
  EXPECT_EQ(charge->GetNode()->ScenePosition(), (engine::Vec3{65, -130, 0}));
  EXPECT_FLOAT_EQ(charge->delay, 0.1f);

  // The charge removes its node on arrival, so the wait below follows it through a handle and not
  // through the charge pointer.
  engine::Handle<engine::Node> node = charge->GetNode();
  f.Frame();
  EXPECT_EQ(node->Parent(), f.overlay->GetNode()) << "between volleys it goes to the overlay";
  EXPECT_TRUE(f.overlay->IsShockItemParticleOn());
  // Points are added on arrival, not on release, so the gauge is still empty after the first
  // frame.
  EXPECT_EQ(f.skills->specialGauge, 0);
  CountPlayed("BlockHitSpark");
  ASSERT_TRUE(f.RunUntil([&] { return !node; }, 240));
  EXPECT_EQ(f.skills->specialGauge, ParticleShockItem::GaugePoints());
  EXPECT_EQ(ParticleShockItem::GaugePoints(), 100);
  EXPECT_EQ(CountPlayed("BlockHitSpark"), 1);
  EXPECT_FALSE(f.overlay->IsShockItemParticleOn());
}

TEST(ShockChargeTest, ChargesReleasedTogetherArriveATenthOfASecondApart) {
  ItemField f;
  // Both from one cell: the only difference is their turn.
  ItemScript* a = f.Item(ItemType::Shock, -2, 0);
  ItemScript* b = f.Item(ItemType::Shock, -2, 0);
  f.Place();
  a->UseItem(nullptr);
  b->UseItem(nullptr);
  // Both delays must be read before a frame runs, because the first frame moves the charges off
  // this layer and Charge would return null.
  EXPECT_FLOAT_EQ(Charge(f.effects, 0)->delay, 0.1f);
  EXPECT_FLOAT_EQ(Charge(f.effects, 1)->delay, 0.2f);
  std::vector<int> arrivals;
  int gauge = 0;
  for (int frame = 0; frame < 240 && arrivals.size() < 2; ++frame) {
    f.Frame();
    // An arrival is seen as a change in the gauge. Two charges landing in one frame would count as
    // one, and the size check after the loop would fail.
    if (f.skills->specialGauge != gauge) {
      gauge = f.skills->specialGauge;
      arrivals.push_back(frame);
    }
  }
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(gauge, 200);
  // 0.1 s times 60 is 6 frames; the tolerance of one allows for where each flight ends within a
  // frame.
  EXPECT_NEAR(arrivals[1] - arrivals[0], 6, 1) << "0.1 s at 60 frames a second";
}

TEST(ShockChargeTest, TargetIsTheSpecialButtonWhenTheSceneHasOne) {
  ItemField f;
  engine::Node* button = f.skills->GetNode()->CreateChild(ParticleShockItem::BUTTON_NODE);
  button->SetLocalPosition(210, -560);
  EXPECT_EQ(ParticleShockItem::ButtonPoint(), (engine::Vec2{210, -560}));
  button->Destroy();
  // Destroy takes effect with the frame, so one has to run before the lookup can miss the button.
  // The changed answer also shows that the point is looked up on each call and not remembered.
  f.Frame();
  EXPECT_EQ(ParticleShockItem::ButtonPoint(), ParticleShockItem::BUTTON_FALLBACK);
}

}  // namespace
}  // namespace game
