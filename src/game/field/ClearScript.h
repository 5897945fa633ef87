// The result's companion of the turn controller: after the stage has ended it waits until
// every ball is home, then opens the win or lose popup (after a second, or at a tap on the
// field).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace game {

/// After the stage has ended: waits for every ball, then opens the win or lose popup.
class ClearScript : public engine::SceneInstance<ClearScript> {
 public:
  bool isActive = false;
  float callMenu = 1;

  const char* TypeName() const override { return "ClearScript"; }
  void Reset();
  void Active(bool isWin);
  void Update() override;
};

}  // namespace game
