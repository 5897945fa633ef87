// The rewarded-video manager, created in its place in the start-up order. It offers no
// videos yet: nothing asks it for one.
#pragma once

#include "app/KestoSingleton.h"

namespace services {

/// Rewarded videos.
class AdsManager : public app::KestoSingleton<AdsManager> {
 public:
  static constexpr const char* kClassName = "AdsManager";

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<AdsManager>();
  }
  bool WantsUpdate() const override { return false; }
};

}  // namespace services
