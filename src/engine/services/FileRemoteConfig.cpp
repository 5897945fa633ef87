/*
 * Serves remote configuration from a local file through the same steps as a server: set defaults,
 * fetch, activate. The work is done inside the call itself, while completion callbacks are posted
 * to the main-thread queue. Fetched values are handed to the shared value store, and Activate is a
 * separate step.
 */
#include "engine/services/FileRemoteConfig.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/services/RemoteConfigDocument.h"

namespace engine {
namespace {

// Reads the overrides file; nothing when it is unreadable or not an object of values.
std::optional<ConfigMap> ReadOverrides(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // A file that does not exist counts as an empty set of overrides, not as a failure.
  if (!std::filesystem::exists(file, ec)) return ConfigMap{};
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseConfigDocument(text, error);
}

}  // namespace

FileRemoteConfig::FileRemoteConfig(MainThreadQueue& queue, std::filesystem::path overridesFile)
    : poster_(queue), file_(std::move(overridesFile)) {}

void FileRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) poster_.Post([done] { done(DependencyStatus::Available); });
}

void FileRemoteConfig::SetDefaults(const ConfigMap& defaults, std::function<void()> done) {
  values_.SetDefaults(defaults);
  // Callbacks are posted, not called here, so the caller's own code finishes before its callback
  // runs.
  if (done) poster_.Post(done);
}

void FileRemoteConfig::Fetch(std::chrono::seconds /*cacheExpiry*/,
                             std::function<void(FetchOutcome)> done) {
  std::string error;
  std::optional<ConfigMap> fetched = ReadOverrides(file_, error);
  // Starting from the previous record keeps the last successful `fetchTime` when this fetch fails.
  FetchInfo info = info_.value_or(FetchInfo{});
  FetchOutcome outcome;
  if (fetched) {
    values_.SetFetched(*fetched);
    info.lastStatus = FetchStatus::Success;
    info.failureReason = FetchFailureReason::None;
    info.fetchTime = std::chrono::system_clock::now();
    outcome = FetchOutcome::Succeeded;
  } else {
    log::Error("Remote config: cannot read " + file_.string() + ": " + error);
    info.lastStatus = FetchStatus::Failure;
    info.failureReason = FetchFailureReason::Error;
    outcome = FetchOutcome::Failed;
  }
  // Stored before the callback is posted, so Info() already describes this fetch when `done` runs.
  info_ = info;
  if (done) poster_.Post([done, outcome] { done(outcome); });
}

void FileRemoteConfig::Activate(std::function<void(bool)> done) {
  const bool activated = values_.Activate();
  if (done) poster_.Post([done, activated] { done(activated); });
}

}  // namespace engine
