// Contract of the remote-configuration service: the game registers its built-in values
// as defaults, fetches the server's values, activates them and reads typed values; a
// key without an activated server value reads as its default. Also the check of the
// device dependencies the analytics and configuration services need. Every completion
// runs on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

/// One configuration value.
using ConfigValue = std::variant<bool, std::int64_t, double, std::string>;
/// Configuration values by key.
using ConfigMap = std::map<std::string, ConfigValue>;

/// How a fetch call ended.
enum class FetchOutcome { Succeeded, Failed, Cancelled };
/// Status of the last fetch as the service records it.
enum class FetchStatus { Success, Failure, Pending };
/// Why the last fetch failed.
enum class FetchFailureReason { None, Error, Throttled };

/// What the service knows about its last fetch.
struct FetchInfo {
  FetchStatus lastStatus = FetchStatus::Pending;                ///< last fetch's status
  FetchFailureReason failureReason = FetchFailureReason::None;  ///< set on Failure
  std::chrono::system_clock::time_point fetchTime;              ///< last successful fetch
  std::chrono::system_clock::time_point throttledEnd;           ///< end of a throttle
};

/// Answer of the dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

/// The status's name ("Available", "UnavailableMissing"...), for the log.
const char* ToString(DependencyStatus status);

/// Remote-configuration service.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  /// Checks, and where possible repairs, the device's service dependencies.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  /// Replaces the defaults; `done` runs when they are in place.
  virtual void SetDefaults(const ConfigMap& defaults, std::function<void()> done) = 0;
  /// Fetches the server's values (not yet active); a cache expiry of 0 always asks the
  /// server.
  virtual void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) = 0;
  /// Information on the last fetch; none before the first.
  virtual std::optional<FetchInfo> Info() const = 0;
  /// Makes the fetched values current; `done` gets whether anything new was activated.
  virtual void Activate(std::function<void(bool)> done) = 0;

  /// Typed reads: the activated value if it reads as the type, else the default if it
  /// does, else "", 0, 0.0 or false. Numbers read as text in their plain form; text
  /// reads as a number when it is one in full; booleans read as 1/0 and from
  /// "true/t/yes/y/on/1" and "false/f/no/n/off/0/" (any case).
  virtual std::string GetString(const std::string& key) const = 0;
  /// See GetString.
  virtual std::int64_t GetLong(const std::string& key) const = 0;
  /// See GetString.
  virtual double GetDouble(const std::string& key) const = 0;
  /// See GetString.
  virtual bool GetBool(const std::string& key) const = 0;
};

}  // namespace engine
