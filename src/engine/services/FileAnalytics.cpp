/*
 * Turns analytics calls into JSON objects and appends them, one per line, to a file opened once in
 * the constructor. The public methods only build the object; Write adds the time and puts it out.
 * The stream's own state decides whether events are recorded or dropped.
 */
#include "engine/services/FileAnalytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

// UTC time of the call as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // Milliseconds within the current second, padded to three digits below: 7 becomes ".007Z".
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  char full[40];
  std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(ms));
  return full;
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& path) {
  std::error_code ec;
  // The error code overload keeps a failed folder creation from throwing; the open below then
  // fails and is logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  out_.open(path, std::ios::app);
  if (!out_) log::Error("Analytics: cannot open " + path.string() + "; events are dropped");
}

void FileAnalytics::LogEvent(const std::string& name) {
  Write({{"kind", "event"}, {"name", name}, {"params", nlohmann::json::object()}});
}

void FileAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                             const std::string& value) {
  // The doubled braces make an object with one pair; single ones would make an array of two
  // strings.
  Write({{"kind", "event"}, {"name", name}, {"params", {{parameter, value}}}});
}

void FileAnalytics::LogScreenView(const std::string& parameter, const std::string& value) {
  Write({{"kind", "screen_view"}, {"name", "screen_view"}, {"params", {{parameter, value}}}});
}

void FileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Write({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void FileAnalytics::LogAttributionEvent(const std::string& name, const AttributionParams& params) {
  Write({{"kind", "attribution"}, {"name", name}, {"params", params}});
}

void FileAnalytics::Write(nlohmann::json line) {
  // A failed write also leaves the stream in a failed state, so later events stop here too.
  if (!out_) return;
  line["time"] = UtcNow();
  // Replace invalid UTF-8 rather than throw: an odd player name must not stop the game.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing each line hands it to the system at once, so a crash of the game does not lose it.
  out_.flush();
}

}  // namespace engine
