// Desktop social platform: starts at once (the completion still arrives through the
// main-thread queue, as with the SDK) and has no deep links.
#pragma once

#include "engine/services/ISocialPlatform.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Social platform that is ready at once.
class LocalSocialPlatform : public ISocialPlatform {
 public:
  explicit LocalSocialPlatform(MainThreadQueue& queue) : poster_(queue) {}

  void Initialise(std::function<void()> done) override;
  bool IsInitialised() const override { return initialised_; }
  void ActivateApp() override { ++activations_; }
  void FetchDeferredAppLink(std::function<void(const std::string&)> done) override;

  /// Number of ActivateApp calls.
  int Activations() const { return activations_; }

 private:
  ScopedPoster poster_;
  bool initialised_ = false;
  int activations_ = 0;
};

}  // namespace engine
