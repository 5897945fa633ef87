// Contract of the analytics services: the analytics-event service (named events with at
// most one string parameter, a screen-view event, string user properties) and the
// attribution service (named events with string parameters). Calls are fire and forget.
#pragma once

#include <map>
#include <string>

namespace engine {

/// Parameters of an attribution event, by name.
using AttributionParams = std::map<std::string, std::string>;

/// Analytics-event and attribution services.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  /// Sends a named event without parameters.
  virtual void LogEvent(const std::string& name) = 0;
  /// Sends a named event with one string parameter.
  virtual void LogEvent(const std::string& name, const std::string& parameter,
                        const std::string& value) = 0;
  /// Sends the service's standard screen-view event with one string parameter.
  virtual void LogScreenView(const std::string& parameter, const std::string& value) = 0;
  /// Sets a user property (a string kept with all later events).
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  /// Sends a named event to the attribution service.
  virtual void LogAttributionEvent(const std::string& name, const AttributionParams& params) = 0;
};

}  // namespace engine
