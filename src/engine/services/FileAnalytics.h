// Desktop analytics: every call becomes one JSON line appended to a log file, so a play
// session's events can be read back or diffed. Lines look like
//   {"kind":"event","name":"GetCoin","params":{"Placement":"DailyMission_80"},"time":"..."}
// with kind "event", "screen_view", "user_property" (name and "value") or "attribution".
// If the file cannot be opened the failure is logged once and events are dropped.
#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/IAnalytics.h"

namespace engine {

/// Analytics written as JSON lines to a file.
class FileAnalytics : public IAnalytics {
 public:
  /// Appends to `path`, creating it (and its folder) if needed.
  explicit FileAnalytics(const std::filesystem::path& path);

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;
  void LogScreenView(const std::string& parameter, const std::string& value) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogAttributionEvent(const std::string& name, const AttributionParams& params) override;

 private:
  void Write(nlohmann::json line);

  std::ofstream out_;
};

}  // namespace engine
