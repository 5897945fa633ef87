// The volley program's command line: every bad value is refused with a message naming the
// option (exit code 2), numbers are read in decimal, and a --stage must have a stage file.
#include "program/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/TempDir.h"
#include "program/OptionChecks.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture and so its own folder tree; tests can add files to it without
// affecting one another.
class AppOptionsTest : public ::testing::Test {
 protected:
  AppOptionsTest() {
    // An assets folder with stages 1 to 3, and a few things that are not folders.
    fs::create_directories(Dir() / "assets" / "Stages");
    // Stages 1 to 3 fix the limit the tests rely on: with this assets folder --stage 03 is
    // accepted and --stage 4 is "no such stage".
    for (int n = 1; n <= 3; ++n)
      engine::test::WriteBytes(
          Dir() / "assets" / "Stages" / ("stage" + std::to_string(n) + ".json"), "{\"items\":[]}");
    // A folder that exists but holds no stage files: --stage 1 with it must be refused with a
    // message about --assets.
    fs::create_directories(Dir() / "empty");
    // A plain file serves both as a path that is not a folder and as a parent under which no
    // folder can be made (file/profile).
    engine::test::WriteBytes(Dir() / "file", "x");
  }

  fs::path Dir() const { return dir_.Path(); }
  std::string Assets() const { return (Dir() / "assets").string(); }

  // Parses `args` (after the program name); the exit code, with stderr in `err`.
  std::optional<int> Parse(std::vector<std::string> args, AppOptions& o, std::string& err) {
    // The program name must go in before the pointers are taken, since an insertion can move the
    // strings.
    args.insert(args.begin(), "volley");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay alive and unchanged until
    // ParseOptions returns.
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    auto code = ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    // Ends the capture begun above. GoogleTest allows one stderr capture at a time, so it must end
    // before the next Parse starts another.
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }

 private:
  // Members are built before the constructor body runs, so Dir() already works there.
  engine::test::TempDir dir_;
};

TEST_F(AppOptionsTest, EveryBadValueIsRefusedWithAMessageNamingIt) {
  const std::string d = Dir().string();
  struct Case {
    std::vector<std::string> args;
    const char* named;  // what the message must hold
  };
  // Several rows sit just past a limit: 1000000001 is one more than kMaxFrames,
  // 18446744073709551616 is one more than UINT64_MAX, and 2147483648 is one more than a 32-bit int
  // holds. Others are forms a looser number parser would take, such as "1e3", "0x10", " 5" and
  // "+5".
  const std::vector<Case> cases = {
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "1e3"}, "--frames"},
      {{"--frames", "1000000001"}, "--frames"},
      {{"--frames", "18446744073709551616"}, "--frames"},
      {{"--frames", ""}, "--frames"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", " 5"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--stage", "0"}, "--stage"},
      {{"--stage", "-2"}, "--stage"},
      {{"--stage", "1.5"}, "--stage"},
      {{"--stage", "4", "--assets", Assets()}, "no such stage"},
      {{"--stage", "99999", "--assets", Assets()}, "no such stage"},
      {{"--stage", "1", "--assets", d + "/empty"}, "--assets"},
      {{"--stage", "2147483648"}, "--stage"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--data-dir", d + "/file"}, "--data-dir"},
      {{"--data-dir", d + "/file/profile"}, "--data-dir"},
      {{"--assets", d + "/none"}, "--assets"},
      {{"--assets", d + "/file"}, "--assets"},
      {{"--assets", ""}, "--assets"},
      {{"--log-file", d + "/none/volley.log"}, "--log-file"},
      {{"--log-file", d}, "--log-file"},
      {{"--log-file", ""}, "--log-file"},
      {{"--screenshot", d + "/none/last.png"}, "--screenshot"},
      {{"--screenshot", d}, "--screenshot"},
      {{"--headless", "--screenshot", d + "/last.png"}, "--screenshot"},
      {{"--headless", "--no-vsync"}, "--no-vsync"},
      {{"--headless", "--hidden-window"}, "--hidden-window"},
      {{"--stage", "1", "--stage", "2"}, "--stage"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"--frames"}, "--frames"},
      {{"--scene", "Shop"}, "--scene"},
      {{"--scene", ""}, "--scene"},
      {{"--scene", "menu"}, "--scene"},
      {{"--scene", "Menu", "--stage", "1", "--assets", Assets()}, "--stage"},
      {{"--script", d + "/none.txt"}, "--script"},
      {{"--script", d}, "--script"},
      {{"--script", d + "/bad_script.txt"}, "bad_script.txt:2: unknown step \"hop\""},
      {{"--headless", "--script", d + "/shot_script.txt"}, "screenshot needs the window"},
  };
  // The rows above hold only paths, so the scripts may be written now, before the loop parses
  // them. The unknown step stands on the second line, which is why that row expects ":2:" in its
  // message.
  engine::test::WriteBytes(Dir() / "bad_script.txt", "wait 1\nhop 3\n");
  engine::test::WriteBytes(Dir() / "shot_script.txt", "screenshot out.png\n");
  for (const Case& c : cases) {
    std::string joined;
    // Brackets keep blanks and empty arguments visible in a failure: the " 5" row reads "[--seed]
    // [ 5]".
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    // New options for each row, so nothing set by one row reaches the next.
    AppOptions o;
    std::string err;
    EXPECT_EQ(Parse(c.args, o, err), 2);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    // A search backwards from position 0 can match only at the start, so this demands that the
    // message begin with the program's name.
    EXPECT_EQ(err.rfind("volley: ", 0), 0u) << err;
  }
  // Nothing was made on the way.
  EXPECT_FALSE(fs::exists(Dir() / "none"));
}

// An empty result from Parse means there is no exit code and the program may go on. The leading
// zeros show the base: "010" must give 10, where an octal reading would give 8.
TEST_F(AppOptionsTest, GoodValuesAreReadInDecimal) {
  AppOptions o;
  std::string err;
  const std::string log = (Dir() / "logs.txt").string();
  ASSERT_EQ(Parse({"--headless", "--frames", "010", "--seed", "010", "--stage", "03", "--assets",
                   Assets(), "--data-dir", (Dir() / "new" / "data").string(), "--log-file", log},
                  o, err),
            std::nullopt)
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 10u);
  EXPECT_EQ(o.seed, 10u);
  EXPECT_EQ(o.stage, 3);
  EXPECT_EQ(o.assetsDir, Assets());
  EXPECT_TRUE(fs::exists(log)) << "a log file that does not exist yet is made";

  // The largest accepted values; the refusal test holds the number one above each.
  AppOptions big;
  ASSERT_EQ(Parse({"--seed", "18446744073709551615", "--frames", "1000000000", "--stage", "1",
                   "--assets", Assets()},
                  big, err),
            std::nullopt)
      << err;
  EXPECT_EQ(big.seed, UINT64_MAX);
  EXPECT_EQ(big.frames, kMaxFrames);

  // A scene to open, and a scenario read and checked before anything runs.
  engine::test::WriteBytes(Dir() / "play.txt",
                           "until Stage_1 active\npress Scene_GoToMenu # a comment\n");
  AppOptions scripted;
  ASSERT_EQ(Parse({"--headless", "--scene", "Menu", "--script", (Dir() / "play.txt").string()},
                  scripted, err),
            std::nullopt)
      << err;
  EXPECT_EQ(scripted.scene, "Menu");
  // Stops the test here if there is no scenario, since the next lines dereference it.
  ASSERT_TRUE(scripted.scenario);
  EXPECT_EQ(scripted.scenario->steps.size(), 2u);
  EXPECT_EQ(scripted.scenario->steps[1].target, "Scene_GoToMenu");
}

TEST(OptionChecksTest, DecimalNumbers) {
  struct Case {
    const char* text;
    uint64_t min, max;
    // Empty when the text must be refused.
    std::optional<uint64_t> value;
  };
  // Both bounds are inclusive and apply after parsing: "10" is refused for 0 to 9, "0" for 1 to 9,
  // while UINT64_MAX itself passes.
  const Case cases[] = {
      {"0", 0, 10, 0},
      {"010", 0, 10, 10},
      {"10", 0, 9, {}},
      {"", 0, 9, {}},
      {"-0", 0, 9, {}},
      {"1 ", 0, 9, {}},
      {"0x1", 0, 9, {}},
      {"0", 1, 9, {}},
      {"99999999999999999999", 0, UINT64_MAX, {}},
      {"18446744073709551615", 0, UINT64_MAX, UINT64_MAX},
  };
  for (const Case& c : cases) {
    // No row expects 12345, so a call that reports success without storing a number is caught.
    uint64_t v = 12345;
    std::string error;
    EXPECT_EQ(ParseDecimal(c.text, c.min, c.max, v, error), c.value.has_value()) << c.text;
    if (c.value)
      EXPECT_EQ(v, *c.value) << c.text;
    else
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
  }
}

TEST(OptionChecksTest, FoldersThatCanBeMade) {
  engine::test::TempDir dir;
  engine::test::WriteBytes(dir.Path() / "file", "x");
  EXPECT_EQ(CheckFolderToUse(dir.Path().string()), "");
  // Several missing levels are acceptable, as long as the nearest existing parent is a folder;
  // below a plain file, as in file/a, the path is refused.
  EXPECT_EQ(CheckFolderToUse((dir.Path() / "a" / "b" / "c").string()), "");
  EXPECT_NE(CheckFolderToUse((dir.Path() / "file").string()), "");
  EXPECT_NE(CheckFolderToUse((dir.Path() / "file" / "a").string()), "");
  EXPECT_NE(CheckFolderToUse(""), "");
  // The check on a/b/c must only look: not even its first level may exist afterwards.
  EXPECT_FALSE(fs::exists(dir.Path() / "a"));
}

}  // namespace
}  // namespace app
