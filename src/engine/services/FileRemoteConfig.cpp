#include "engine/services/FileRemoteConfig.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "util/JsonParse.h"

namespace engine {
namespace {

// Reads the overrides file; nothing when it is unreadable or not an object of values.
std::optional<ConfigMap> ReadOverrides(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return ConfigMap{};
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<nlohmann::json> doc = util::ParseJson(text.str(), &error);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  ConfigMap values;
  for (const auto& [key, v] : doc->items()) {
    if (v.is_boolean())
      values[key] = v.get<bool>();
    else if (v.is_number_integer())
      values[key] = v.get<std::int64_t>();
    else if (v.is_number())
      values[key] = v.get<double>();
    else if (v.is_string())
      values[key] = v.get<std::string>();
    else
      values[key] = v.dump();  // arrays and objects travel as JSON text, as on a server
  }
  return values;
}

}  // namespace

FileRemoteConfig::FileRemoteConfig(MainThreadQueue& queue, std::filesystem::path overridesFile)
    : poster_(queue), file_(std::move(overridesFile)) {}

void FileRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) poster_.Post([done] { done(DependencyStatus::Available); });
}

void FileRemoteConfig::SetDefaults(const ConfigMap& defaults, std::function<void()> done) {
  values_.SetDefaults(defaults);
  if (done) poster_.Post(done);
}

void FileRemoteConfig::Fetch(std::chrono::seconds /*cacheExpiry*/,
                             std::function<void(FetchOutcome)> done) {
  std::string error;
  std::optional<ConfigMap> fetched = ReadOverrides(file_, error);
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
  info_ = info;
  if (done) poster_.Post([done, outcome] { done(outcome); });
}

void FileRemoteConfig::Activate(std::function<void(bool)> done) {
  const bool activated = values_.Activate();
  if (done) poster_.Post([done, activated] { done(activated); });
}

}  // namespace engine
