// The menu's coin label: while it is enabled it is the world's instance and shows the coin
// balance as a plain number, refreshed by every change of the balance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace profile {

/// The menu's coin label.
class MenuCoinScript : public engine::Cloneable<MenuCoinScript, engine::Behaviour> {
 public:
  engine::Handle<engine::Text> coinText;  ///< its own text

  /// The live label of the current world, or nullptr.
  static MenuCoinScript* instance();
  /// Shows the balance.
  void SetCoinText();

  const char* TypeName() const override { return "MenuCoinScript"; }
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
};

}  // namespace profile
