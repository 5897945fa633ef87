#include "engine/services/FakeLeaderboard.h"

namespace engine {

void FakeLeaderboard::SignIn(std::function<void(bool)> done) {
  ++signInCalls_;
  const bool ok = signInResult_;
  // The state changes when the answer arrives, as with the online service.
  poster_.Post([this, ok, done] {
    if (ok) signedIn_ = true;
    if (done) done(ok);
  });
}

void FakeLeaderboard::ReportScore(const std::string& boardId, std::int64_t value,
                                  std::function<void(bool)> done) {
  reports_.push_back({boardId, value});
  const bool taken = signedIn_;
  if (done) poster_.Post([done, taken] { done(taken); });
}

}  // namespace engine
