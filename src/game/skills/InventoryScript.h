// An inventory bar: the coin and skill counts wherever one is on screen. Each label shows the
// stored amount minus the part still flying in on the reward display, so the numbers count
// up as the icons land. The live bars of a world are kept in the order they were enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

/// The coin and skill counts of one bar.
class InventoryScript : public engine::Cloneable<InventoryScript, engine::Behaviour> {
 public:
  engine::Handle<engine::Text> CoinText;
  engine::Handle<engine::Text> skill1Text;
  engine::Handle<engine::Text> skill2Text;
  engine::Handle<engine::Text> skill3Text;
  engine::Handle<engine::Text> skill4Text;

  /// Refreshes every live bar of the current world.
  static void CheckInventory();
  /// The live bars of a world, in the order they were enabled.
  static std::vector<InventoryScript*> Instances(engine::World& world);

  /// Shows the current counts.
  void Refresh();

  const char* TypeName() const override { return "InventoryScript"; }
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace game
