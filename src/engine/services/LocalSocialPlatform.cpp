/*
 * Answers through the main-thread queue, so the platform counts as initialised only once the
 * queued task has run.
 */
#include "engine/services/LocalSocialPlatform.h"

namespace engine {

void LocalSocialPlatform::Initialise(std::function<void()> done) {
  poster_.Post([this, done] {
    initialised_ = true;
    if (done) done();
  });
}

void LocalSocialPlatform::FetchDeferredAppLink(std::function<void(const std::string&)> done) {
  if (done) poster_.Post([done] { done(""); });
}

}  // namespace engine
