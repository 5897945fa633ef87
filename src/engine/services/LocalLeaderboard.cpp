#include "engine/services/LocalLeaderboard.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void LocalLeaderboard::Activate() {
  log::Info("Local leaderboard: active");
}

void LocalLeaderboard::SignIn(std::function<void(bool)> done) {
  const bool ok = signInSucceeds_;
  poster_.Post([this, ok, done] {
    if (ok) signedIn_ = true;
    log::Info(ok ? "Local leaderboard: signed in" : "Local leaderboard: sign-in declined");
    if (done) done(ok);
  });
}

void LocalLeaderboard::ReportScore(const std::string& boardId, std::int64_t value,
                                   std::function<void(bool)> done) {
  // Like the online service, a signed-out report is refused.
  const bool taken = signedIn_;
  if (taken) {
    auto [it, added] = best_.try_emplace(boardId, value);
    if (!added) it->second = std::max(it->second, value);
    log::Info("Local leaderboard: " + boardId + " <- " + std::to_string(value) + " (best " +
              std::to_string(it->second) + ")");
  }
  if (done) poster_.Post([done, taken] { done(taken); });
}

void LocalLeaderboard::ShowLeaderboard(const std::string& boardId) {
  auto best = BestScore(boardId);
  log::Info("Local leaderboard: screen of " + boardId + ", best " +
            (best ? std::to_string(*best) : std::string("none")));
}

void LocalLeaderboard::ShowAchievements() {
  log::Info("Local leaderboard: achievements screen");
}

std::optional<std::int64_t> LocalLeaderboard::BestScore(const std::string& boardId) const {
  auto it = best_.find(boardId);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
