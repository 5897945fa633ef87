// Analytics for tests: records every call so a test can assert what was sent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/IAnalytics.h"

namespace engine {

/// One recorded analytics call.
struct AnalyticsRecord {
  /// Which call it was.
  enum class Kind { Event, ScreenView, UserProperty, Attribution };
  Kind kind = Kind::Event;   ///< the call
  std::string name;          ///< event or user-property name ("screen_view" for screen views)
  AttributionParams params;  ///< event parameters; for a user property {"value": value}
};

/// Analytics that records calls.
class FakeAnalytics : public IAnalytics {
 public:
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;
  void LogScreenView(const std::string& parameter, const std::string& value) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogAttributionEvent(const std::string& name, const AttributionParams& params) override;

  /// Every call, in order.
  const std::vector<AnalyticsRecord>& Records() const { return records_; }
  /// How many calls of this kind carried this name.
  std::size_t Count(AnalyticsRecord::Kind kind, const std::string& name) const;
  /// The last value set for a user property, if any.
  std::optional<std::string> UserProperty(const std::string& name) const;
  /// Forgets the recorded calls.
  void Clear() { records_.clear(); }

 private:
  std::vector<AnalyticsRecord> records_;
};

}  // namespace engine
