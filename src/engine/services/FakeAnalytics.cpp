/*
 * Appends each logging call to one list in call order, and answers queries by scanning that list,
 * so Clear also resets counts and user properties.
 */
#include "engine/services/FakeAnalytics.h"

#include <algorithm>

namespace engine {

using Kind = AnalyticsRecord::Kind;

void FakeAnalytics::LogEvent(const std::string& name) {
  records_.push_back({Kind::Event, name, {}});
}

void FakeAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                             const std::string& value) {
  records_.push_back({Kind::Event, name, {{parameter, value}}});
}

void FakeAnalytics::LogScreenView(const std::string& parameter, const std::string& value) {
  // Screen views share one fixed name, so Count finds them under "screen_view", and the screen
  // itself is in the parameters.
  records_.push_back({Kind::ScreenView, "screen_view", {{parameter, value}}});
}

void FakeAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  // The key "value" must match the one UserProperty looks up, since at() throws on a missing key.
  records_.push_back({Kind::UserProperty, name, {{"value", value}}});
}

void FakeAnalytics::LogAttributionEvent(const std::string& name, const AttributionParams& params) {
  records_.push_back({Kind::Attribution, name, params});
}

std::size_t FakeAnalytics::Count(Kind kind, const std::string& name) const {
  return std::count_if(records_.begin(), records_.end(),
                       [&](const AnalyticsRecord& r) { return r.kind == kind && r.name == name; });
}

std::optional<std::string> FakeAnalytics::UserProperty(const std::string& name) const {
  // Searches from the newest record, so after setting a property to "1" and then "2" the result is
  // "2".
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->kind == Kind::UserProperty && it->name == name) return it->params.at("value");
  return std::nullopt;
}

}  // namespace engine
