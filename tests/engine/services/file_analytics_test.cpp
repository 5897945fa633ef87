#include "engine/services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FileAnalytics, WritesOneJsonLinePerCall) {
  testing::TempFolder dir;
  const auto path = dir / "logs/analytics.jsonl";  // the folder does not exist yet
  {
    FileAnalytics analytics(path);
    analytics.LogEvent("StrictRetentionDay7");
    analytics.LogEvent("GetCoin", "Placement", "DailyMission_80");
    analytics.LogScreenView("Splash", "Splash");
    analytics.SetUserProperty("LaunchCount", "3");
    analytics.LogAttributionEvent("af_ad_view", {{"af_adrev_ad_type", "Reward"}});
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 5u);
  auto without_time = [](nlohmann::json j) {
    EXPECT_TRUE(j.contains("time"));
    j.erase("time");
    return j;
  };
  using nlohmann::json;
  EXPECT_EQ(without_time(lines[0]),
            json({{"kind", "event"}, {"name", "StrictRetentionDay7"}, {"params", json::object()}}));
  EXPECT_EQ(without_time(lines[1]), json({{"kind", "event"},
                                          {"name", "GetCoin"},
                                          {"params", {{"Placement", "DailyMission_80"}}}}));
  EXPECT_EQ(
      without_time(lines[2]),
      json({{"kind", "screen_view"}, {"name", "screen_view"}, {"params", {{"Splash", "Splash"}}}}));
  EXPECT_EQ(without_time(lines[3]),
            json({{"kind", "user_property"}, {"name", "LaunchCount"}, {"value", "3"}}));
  EXPECT_EQ(without_time(lines[4]), json({{"kind", "attribution"},
                                          {"name", "af_ad_view"},
                                          {"params", {{"af_adrev_ad_type", "Reward"}}}}));
}

TEST(FileAnalytics, AppendsAcrossRunsAndSurvivesBadText) {
  testing::TempFolder dir;
  const auto path = dir / "analytics.jsonl";
  FileAnalytics(path).LogEvent("First");
  FileAnalytics(path).LogEvent("Second", "Name", std::string("bad \xff byte"));

  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "First");
  EXPECT_EQ(lines[1]["name"], "Second");
}

TEST(FileAnalytics, UnopenablePathIsLoggedOnceAndEventsAreDropped) {
  testing::TempFolder dir;
  int errors = 0;
  const int sink = log::AddSink([&](log::Level level, std::string_view) {
    if (level == log::Level::Error) ++errors;
  });
  {
    FileAnalytics analytics(dir.Path());  // a folder cannot be opened as a file
    analytics.LogEvent("Lost");
    analytics.LogEvent("Lost again");
  }
  log::RemoveSink(sink);
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace engine
