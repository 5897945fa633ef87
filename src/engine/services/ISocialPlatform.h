// Contract of the social-platform SDK started with the game: initialise, report the app
// as activated, and ask for deferred deep-link data. The game uses none of its results.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Social-platform SDK.
class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;

  /// Starts the SDK; `done` runs on the main thread when it is ready.
  virtual void Initialise(std::function<void()> done) = 0;
  /// Whether the SDK has finished starting.
  virtual bool IsInitialised() const = 0;
  /// Reports the app as activated (an app-launch event).
  virtual void ActivateApp() = 0;
  /// Asks for deferred deep-link data; `done` gets the link (empty when none).
  virtual void FetchDeferredAppLink(std::function<void(const std::string&)> done) = 0;
};

}  // namespace engine
