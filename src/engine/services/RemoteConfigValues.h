// The value store behind the remote-configuration services: defaults, fetched values
// waiting for activation, activated values, and the typed reads with their fallbacks.
#pragma once

#include <optional>

#include "engine/services/IRemoteConfig.h"

namespace engine {

/// Reads a value as a type, or nothing when it does not read as that type.
std::optional<std::string> ConfigAsString(const ConfigValue& value);
/// See ConfigAsString.
std::optional<std::int64_t> ConfigAsLong(const ConfigValue& value);
/// See ConfigAsString.
std::optional<double> ConfigAsDouble(const ConfigValue& value);
/// See ConfigAsString.
std::optional<bool> ConfigAsBool(const ConfigValue& value);

/// Defaults, fetched and active values of a remote configuration.
class RemoteConfigValues {
 public:
  /// Replaces the defaults.
  void SetDefaults(const ConfigMap& defaults) { defaults_ = defaults; }
  /// Stores fetched values, replacing earlier ones not yet activated.
  void SetFetched(const ConfigMap& fetched) { fetched_ = fetched; }
  /// Makes the fetched values active; false if nothing was waiting.
  bool Activate();

  /// Typed reads with the fallbacks told in IRemoteConfig.
  std::string GetString(const std::string& key) const;
  /// See GetString.
  std::int64_t GetLong(const std::string& key) const;
  /// See GetString.
  double GetDouble(const std::string& key) const;
  /// See GetString.
  bool GetBool(const std::string& key) const;

 private:
  template <typename T, typename Read>
  T Get(const std::string& key, Read read) const;

  ConfigMap defaults_;
  std::optional<ConfigMap> fetched_;
  ConfigMap active_;
};

/// A remote-configuration service keeping its values in a RemoteConfigValues: the typed reads
/// are the store's.
class RemoteConfigWithValues : public IRemoteConfig {
 public:
  std::string GetString(const std::string& key) const override { return values_.GetString(key); }
  std::int64_t GetLong(const std::string& key) const override { return values_.GetLong(key); }
  double GetDouble(const std::string& key) const override { return values_.GetDouble(key); }
  bool GetBool(const std::string& key) const override { return values_.GetBool(key); }

 protected:
  RemoteConfigValues values_;
};

}  // namespace engine
