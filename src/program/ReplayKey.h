// The replay key of the window build: F5 saves a replay of the stage being played into the
// data folder, so a bug report can carry it.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace app {

/// Watches for the replay key (a persistent behaviour).
class ReplayKey : public engine::Cloneable<ReplayKey, engine::Behaviour> {
 public:
  std::string dataFolder;
  const char* TypeName() const override { return "ReplayKey"; }
  void Update() override;
};

}  // namespace app
