/*
 * Checks how typed reads pick between server values and built-in defaults, first on
 * RemoteConfigValues alone and then through FileRemoteConfig, which takes its server values from a
 * JSON file. Values go through three steps: defaults are set, fetched values are held back, and
 * Activate makes them readable. The file tests run those steps through Load and share a temporary
 * folder and a MainThreadQueue. Completions sit in that queue until RunPending, so an outcome can
 * be checked only after the queue has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/RemoteConfigValues.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// The game's built-in values, as it registers them.
const ConfigMap kDefaults = {
    {"ADS_TIME_LIMIT", std::int64_t{60}},
    {"ADS_BANNER_ENABLED", true},
    {"TUTORIAL_ADS_FREE_STAGE", std::int64_t{7}},
};

// One key seen through the four typed getters. They fall back separately, so a row states a result
// for each.
struct Read {
  std::string string;
  std::int64_t longValue;
  double doubleValue;
  bool boolValue;
};

Read ReadAll(const RemoteConfigValues& v, const std::string& key) {
  return {v.GetString(key), v.GetLong(key), v.GetDouble(key), v.GetBool(key)};
}

// A getter that cannot convert the server value uses the default instead: with "soon" over 60,
// GetString gives "soon" while GetLong gives 60 and GetBool gives true.
TEST(RemoteConfigValues, TypedReadsFallBackFromActiveToDefaultToZero) {
  struct Case {
    const char* name;
    std::optional<ConfigValue> active;  // none: no server value
    std::optional<ConfigValue> fallback;
    Read expected;
  };
  const std::vector<Case> cases = {
      {"default only", {}, std::int64_t{60}, {"60", 60, 60.0, true}},
      {"server overrides", std::int64_t{120}, std::int64_t{60}, {"120", 120, 120.0, true}},
      {"server text that is a number",
       std::string("120"),
       std::int64_t{60},
       {"120", 120, 120.0, true}},
      {"server text that is not a number",
       std::string("soon"),
       std::int64_t{60},
       {"soon", 60, 60.0, true}},
      {"server false over default true",
       std::string("false"),
       true,
       {"false", 1, 1.0, false}},  // numbers fall back to the default
      {"fraction is not a long", 2.5, std::int64_t{3}, {"2.5", 3, 2.5, true}},
      {"whole double is a long", 3.0, std::int64_t{1}, {"3", 3, 3.0, true}},
      {"neither", {}, {}, {"", 0, 0.0, false}},
      {"boolean words", std::string("Yes"), false, {"Yes", 0, 0.0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigValues v;
    // An empty optional leaves the key out altogether, so the "neither" row reads a key that is
    // unknown on both levels.
    if (c.fallback) v.SetDefaults({{"KEY", *c.fallback}});
    if (c.active) v.SetFetched({{"KEY", *c.active}});
    v.Activate();
    const Read r = ReadAll(v, "KEY");
    EXPECT_EQ(r.string, c.expected.string);
    EXPECT_EQ(r.longValue, c.expected.longValue);
    EXPECT_DOUBLE_EQ(r.doubleValue, c.expected.doubleValue);
    EXPECT_EQ(r.boolValue, c.expected.boolValue);
  }
}

TEST(RemoteConfigValues, FetchedValuesWaitForActivation) {
  RemoteConfigValues v;
  v.SetDefaults(kDefaults);
  v.SetFetched({{"ADS_TIME_LIMIT", std::int64_t{120}}});
  // The fetched 120 is held back, so the default of 60 still shows.
  EXPECT_EQ(v.GetLong("ADS_TIME_LIMIT"), 60);
  EXPECT_TRUE(v.Activate());
  EXPECT_EQ(v.GetLong("ADS_TIME_LIMIT"), 120);
  EXPECT_FALSE(v.Activate());  // nothing new
  EXPECT_EQ(v.GetLong("ADS_TIME_LIMIT"), 120);
}

class FileRemoteConfigTest : public ::testing::Test {
 protected:
  // Runs the start-up sequence: defaults, fetch, activate.
  FetchOutcome Load(FileRemoteConfig& config) {
    // No test expects Cancelled, so a completion that never arrives makes the comparison fail.
    FetchOutcome outcome = FetchOutcome::Cancelled;
    config.SetDefaults(kDefaults, nullptr);
    config.Fetch(0s, [&](FetchOutcome o) { outcome = o; });
    config.Activate(nullptr);
    // The fetch callback holds a reference to the local outcome, so it has to run before Load
    // returns.
    queue.RunPending();
    return outcome;
  }

  testing::TempFolder dir;
  MainThreadQueue queue;
};

TEST_F(FileRemoteConfigTest, WithoutAFileEveryKeyReadsItsDefault) {
  FileRemoteConfig config(queue, dir / "remote_config.json");
  // There is no fetch information before the first fetch.
  EXPECT_FALSE(config.Info().has_value());
  // A missing file is a successful fetch without values, not a failure.
  EXPECT_EQ(Load(config), FetchOutcome::Succeeded);
  EXPECT_EQ(config.GetLong("ADS_TIME_LIMIT"), 60);
  EXPECT_TRUE(config.GetBool("ADS_BANNER_ENABLED"));
  ASSERT_TRUE(config.Info().has_value());
  EXPECT_EQ(config.Info()->lastStatus, FetchStatus::Success);
}

TEST_F(FileRemoteConfigTest, FileOverridesOnlyTheKeysItNames) {
  const auto file =
      dir.Write("remote_config.json", R"({"ADS_TIME_LIMIT": 120, "ADS_BANNER_ENABLED": "false"})");
  FileRemoteConfig config(queue, file);
  EXPECT_EQ(Load(config), FetchOutcome::Succeeded);
  EXPECT_EQ(config.GetLong("ADS_TIME_LIMIT"), 120);
  EXPECT_FALSE(config.GetBool("ADS_BANNER_ENABLED"));
  EXPECT_EQ(config.GetLong("TUTORIAL_ADS_FREE_STAGE"), 7);
}

TEST_F(FileRemoteConfigTest, BrokenFileFailsTheFetchAndKeepsEarlierValues) {
  const auto file = dir.Write("remote_config.json", R"({"ADS_TIME_LIMIT": 120})");
  FileRemoteConfig config(queue, file);
  ASSERT_EQ(Load(config), FetchOutcome::Succeeded);

  // Broken, and nested too deeply to be read (an array value would be kept as its text).
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The second text has a readable limit of 30 ahead of the part that is too deep. Reading 120
  // afterwards shows that nothing from a half-read file is taken over.
  for (const std::string& bad :
       {std::string("[1, 2"), R"({"ADS_TIME_LIMIT": 30, "X": )" + deep + "}"}) {
    dir.Write("remote_config.json", bad);
    EXPECT_EQ(Load(config), FetchOutcome::Failed);
    // Load also sets the defaults again and activates after the failed fetch; the 120 from the
    // first load must outlast both.
    EXPECT_EQ(config.GetLong("ADS_TIME_LIMIT"), 120);
    ASSERT_TRUE(config.Info().has_value());
    EXPECT_EQ(config.Info()->lastStatus, FetchStatus::Failure);
    EXPECT_EQ(config.Info()->failureReason, FetchFailureReason::Error);
  }
}

TEST_F(FileRemoteConfigTest, CompletionsArriveOnlyThroughTheQueue) {
  FileRemoteConfig config(queue, dir / "absent.json");
  std::vector<std::string> order;
  config.CheckDependencies([&](DependencyStatus s) { order.push_back(ToString(s)); });
  config.SetDefaults(kDefaults, [&] { order.push_back("defaults"); });
  config.Fetch(0s, [&](FetchOutcome) { order.push_back("fetched"); });
  config.Activate([&](bool) { order.push_back("activated"); });
  // Not even CheckDependencies or SetDefaults may call back inline.
  EXPECT_TRUE(order.empty());
  queue.RunPending();
  EXPECT_EQ(order, (std::vector<std::string>{"Available", "defaults", "fetched", "activated"}));
}

}  // namespace
}  // namespace engine
