// Desktop remote configuration: the "server" is an optional JSON file of overrides in the
// data folder, an object of key → value (numbers, booleans, strings). A fetch reads it
// afresh; without the file the fetch succeeds with no values and every read gives its
// default. A file that is not a JSON object makes the fetch fail (logged), leaving the
// values activated earlier in force.
#pragma once

#include <filesystem>

#include "engine/services/IRemoteConfig.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RemoteConfigValues.h"

namespace engine {

/// Remote configuration read from a local overrides file.
class FileRemoteConfig : public RemoteConfigWithValues {
 public:
  FileRemoteConfig(MainThreadQueue& queue, std::filesystem::path overridesFile);

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const ConfigMap& defaults, std::function<void()> done) override;
  void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) override;
  std::optional<FetchInfo> Info() const override { return info_; }
  void Activate(std::function<void(bool)> done) override;

 private:
  ScopedPoster poster_;
  std::filesystem::path file_;
  std::optional<FetchInfo> info_;
};

}  // namespace engine
