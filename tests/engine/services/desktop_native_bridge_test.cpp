/*
 * Covers what the desktop offers for mail, sharing, screen capture and leaderboards. Mail and
 * leaderboard pages are opened by starting a program, and the tests replace that step with a
 * function that records the arguments, so nothing really opens. Sharing, capturing and saving go
 * through an attached window, played here by a fake. One test does start a real program, to show
 * that arguments arrive unchanged, and another builds a second leaderboard on the same file to
 * imitate a restart.
 */
#include "engine/services/DesktopNativeBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/Backend.h"
#include "engine/services/LocalLeaderboard.h"
#include "engine/services/ProcessLauncher.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(MailtoUri, EveryPartIsPercentEncodedSoNoTextCanChangeTheMessage) {
  struct Case {
    const char* recipient;
    const char* subject;
    const char* body;
    const char* uri;
  };
  const std::vector<Case> cases = {
      {"support@volley.example", "", "", "mailto:support@volley.example"},
      {"support@volley.example", "Help", "Hi there",
       "mailto:support@volley.example?subject=Help&body=Hi%20there"},
      {"a+b@x.org", "Q&A?", "line1\r\nline2 #5 100%",
       "mailto:a%2Bb@x.org?subject=Q%26A%3F&body=line1%0D%0Aline2%20%235%20100%25"},
      {"me@x.org", "", "\xea\xb0\x80", "mailto:me@x.org?body=%EA%B0%80"},
      {"x?cc=evil.example&b=1@y.z", "", "", "mailto:x%3Fcc%3Devil.example%26b%3D1@y.z"},
      // Not plain addresses: nothing to open.
      {"", "s", "b", ""},
      {"no-at-sign", "", "", ""},
      {"two@@x.org", "", "", ""},
      {"@x.org", "", "", ""},
      {"me@", "", "", ""},
      {"me @x.org", "", "", ""},
      {"me@x.org\n", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipient);
    EXPECT_EQ(MailtoUri(c.recipient, c.subject, c.body), c.uri);
  }
}

TEST(ProcessLauncher, StartsTheProgramWithItsArgumentsAsTheyAreWithoutAShell) {
  testing::TempFolder dir;
  // A name a shell would split and expand: as one argument it names one file.
  const std::string name = (dir / "a b;echo $(id)&c").string();
  ProcessLauncher launcher;
  // Launch returns without waiting for the program, so the file is checked only after Running has
  // dropped to 0.
  ASSERT_TRUE(launcher.Launch({"touch", name}));
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (launcher.Running() > 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(launcher.Running(), 0u);  // ended and reaped
  EXPECT_TRUE(std::filesystem::exists(name));
  // Exactly one entry proves that the name stayed whole; split at its spaces, it would have
  // produced several files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  // A program that cannot be started is reported by Launch itself, as is an empty argument list.
  EXPECT_FALSE(launcher.Launch({"volley-no-such-program"}));
  EXPECT_FALSE(launcher.Launch({}));
}

TEST(DesktopNativeBridge, EmailOpensTheMailHandlerWithAnEncodedAddress) {
  MainThreadQueue queue;
  std::vector<std::vector<std::string>> launched;
  bool launchWorks = true;
  // Records the arguments instead of starting anything, and `launchWorks` lets the test choose the
  // result.
  DesktopNativeBridge bridge(queue, DeviceInfo{}, [&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return launchWorks;
  });
  EXPECT_TRUE(bridge.ComposeEmail("support@volley.example", "Volley 1.0", "Hello & bye"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0],
            (std::vector<std::string>{
                "xdg-open",
                "mailto:support@volley.example?subject=Volley%201.0&body=Hello%20%26%20bye"}));
  EXPECT_FALSE(bridge.ComposeEmail("not an address", "", ""));
  // The count is still 1, so the bad address was turned down before the launcher was called.
  EXPECT_EQ(launched.size(), 1u);
  launchWorks = false;  // no mail handler: the failure is passed on
  EXPECT_FALSE(bridge.ComposeEmail("support@volley.example", "", ""));
}

// A window that keeps what it is asked for.
class FakeWindow : public Backend {
 public:
  bool BeginFrame(InputFrame&) override { return true; }
  double FrameSeconds() override { return 1.0 / 60; }
  void Present(World&) override {}
  bool CaptureFrame(RgbImage& out) override {
    // Four pixels of three equal bytes each, numbered 1 to 4 row by row, so that a scaled copy
    // shows where every pixel came from.
    out.width = 2;
    out.height = 2;
    out.pixels = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    return true;
  }
  bool SaveJpeg(const RgbImage& image, const std::string& path) override {
    saved.emplace_back(path, image.width);
    return true;
  }
  bool SetClipboardText(const std::string& text) override {
    clipboard = text;
    return true;
  }
  std::string clipboard;
  std::vector<std::pair<std::string, int>> saved;
};

TEST(DesktopNativeBridge, ShareCaptureAndSaveGoThroughTheWindowAndFailWithoutOne) {
  MainThreadQueue queue;
  // This launcher always succeeds, so the failures that follow can only come from the missing
  // window.
  DesktopNativeBridge bridge(queue, DeviceInfo{}, [](const auto&) { return true; });
  EXPECT_FALSE(bridge.ShareText("I cleared stage 12!"));
  EXPECT_FALSE(bridge.CaptureScreen(4, 4));
  EXPECT_FALSE(bridge.SaveJpeg(RgbImage{1, 1, {0, 0, 0}}, "x.jpg"));

  FakeWindow window;
  bridge.AttachWindow(&window);
  EXPECT_TRUE(bridge.ShareText("I cleared stage 12!"));
  EXPECT_EQ(window.clipboard, "I cleared stage 12!");
  EXPECT_TRUE(bridge.ShareImage("Look", "/tmp/shot.jpg"));
  // The clipboard holds text only, so an image is shared as the message, a space and the path of
  // the file.
  EXPECT_EQ(window.clipboard, "Look /tmp/shot.jpg");
  const auto shot = bridge.CaptureScreen(4, 2);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 4);
  EXPECT_EQ(shot->height, 2);
  // The 2 x 2 picture is stretched to 4 x 2: each pixel is repeated once across while the rows
  // stay as they were, so the row 1 2 becomes 1 1 2 2.
  EXPECT_EQ(shot->pixels, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2,  //
                                                     3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4}));
  EXPECT_TRUE(bridge.SaveJpeg(*shot, "shot.jpg"));
  EXPECT_EQ(window.saved.at(0).first, "shot.jpg");

  // Starts as true, so the false below must have come from the callback, which is delivered when
  // the queue runs.
  bool reviewed = true;
  bridge.RequestReview([&](bool launched) { reviewed = launched; });
  queue.RunPending();
  EXPECT_FALSE(reviewed);  // no store on the desktop
}

TEST(LocalLeaderboard, BestScoresSurviveARestartAndTheScreenOpensTheirPage) {
  testing::TempFolder dir;
  std::vector<std::vector<std::string>> launched;
  // Both boards and the damaged one use these options, so they share one score file.
  LocalLeaderboardOptions options{true, dir / "leaderboard.json",
                                  [&](const std::vector<std::string>& argv) {
                                    launched.push_back(argv);
                                    return true;
                                  }};
  {
    MainThreadQueue queue;
    LocalLeaderboard board(queue, options);
    // Scores are taken only while signed in, so this must come before the reports.
    board.SignIn(nullptr);
    queue.RunPending();
    board.ReportScore("stages", 12);
    // A lower score after the 12 must not replace it in the file.
    board.ReportScore("stages", 9);
  }
  MainThreadQueue queue;
  LocalLeaderboard again(queue, options);
  EXPECT_EQ(again.BestScore("stages"), 12);
  // This board never signed in: reading the stored best and opening the page work without it.
  again.ShowLeaderboard("stages");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0],
            (std::vector<std::string>{"xdg-open", (dir / "leaderboard.txt").string()}));
  std::ifstream page(dir / "leaderboard.txt");
  const std::string text((std::istreambuf_iterator<char>(page)), {});
  EXPECT_NE(text.find("Your best: 12"), std::string::npos);

  // A damaged file starts an empty board instead of failing.
  dir.Write("leaderboard.json", "{not json");
  LocalLeaderboard damaged(queue, options);
  // The result is an optional, and a board without a score for the name returns it empty.
  EXPECT_FALSE(damaged.BestScore("stages"));
}

}  // namespace
}  // namespace engine
