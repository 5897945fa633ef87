// The volley program as a player starts it, against a game-log and configuration server on
// loopback: the first-open log arrives as the server receives it, and neither a server that
// answers nor one that never does holds the game up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FormEncoding.h"
#include "services/GameLogClient.h"
#include "support/LoopbackHttpServer.h"
#include "util/KestoUtil.h"

extern char** environ;

namespace services {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;

struct ProgramRun {
  int exitCode = -1;
  std::chrono::steady_clock::duration took{};
  std::string log;
};

std::filesystem::path Program() {
  return VOLLEY_PROGRAM;
}

// Runs volley with the arguments; kills it if it has not ended within a generous limit.
ProgramRun Volley(const std::vector<std::string>& args, const std::filesystem::path& logFile) {
  std::vector<std::string> argv = {Program().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--log-file");
  argv.push_back(logFile.string());
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  ProgramRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, cargs[0], &files, nullptr, cargs.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > 120s) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(5ms);
  }
  run.took = std::chrono::steady_clock::now() - start;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(logFile);
  run.log.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

std::string MachineDeviceId() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  return in >> id ? id : "desktop";
}

class VolleyProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("volley_program_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::vector<std::string> Args(const LoopbackHttpServer& server) const {
    return {"--headless",
            "--frames",
            "600",
            "--data-dir",
            (dir_ / "data").string(),
            "--log-url",
            server.Url(),
            "--config-url",
            server.Url("/config.json")};
  }
  std::filesystem::path dir_;
};

TEST_F(VolleyProgram, TheFirstOpenLogArrivesAsSentAndOnlyOnce) {
  LoopbackHttpServer server;
  server.SetRoute("/config.json", LoopbackHttpServer::Answer(200, R"({"ADS_TIME_LIMIT":120})"));
  server.SetRoute("/Analytics/logFirstOpen", LoopbackHttpServer::Answer(200, "ok"));
  const ProgramRun first = Volley(Args(server), dir_ / "first.log");
  EXPECT_EQ(first.exitCode, 0) << first.log;

  const auto got = server.Requests();
  std::vector<std::string> asked;
  std::string firstOpenBody;
  for (const auto& r : got) {
    asked.push_back(r.method + " " + r.path);
    if (r.path == "/Analytics/logFirstOpen") firstOpenBody = r.body;
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"GET /config.json", "POST /Analytics/logFirstOpen"}));
  const engine::HttpForm form = engine::DecodeForm(firstOpenBody);
  ASSERT_EQ(form.size(), 1u);
  EXPECT_EQ(util::KestoUtil::DecodeBase64(form.at("params")),
            FirstOpenLogJson({"com.volley.game", "1.0.0", MachineDeviceId()}, "Default"));

  // The next start is not a first open.
  const ProgramRun second = Volley(Args(server), dir_ / "second.log");
  EXPECT_EQ(second.exitCode, 0) << second.log;
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(server.Requests().back().path, "/config.json");
}

TEST_F(VolleyProgram, AServerThatNeverAnswersDoesNotHoldTheGameOrItsExit) {
  LoopbackHttpServer server;
  server.SetDefaultRoute(LoopbackHttpServer::NeverAnswer());
  const ProgramRun run = Volley(Args(server), dir_ / "hang.log");
  EXPECT_EQ(run.exitCode, 0) << run.log;
  // Every frame ran and the program ended while the server held both requests; far within
  // their time-outs (60 s for the log), so nothing waited for them.
  EXPECT_TRUE(server.WaitForRequests(2, 1s));
  EXPECT_LT(run.took, 30s);
  EXPECT_NE(run.log.find("ConfigManager Load Begin"), std::string::npos) << run.log;
}

TEST_F(VolleyProgram, ServerAddressesAreChecked) {
  for (const char* bad : {"ftp://host/", "log.example.com", "https://", "http://host:99999/"}) {
    const ProgramRun run = Volley(
        {"--headless", "--frames", "1", "--data-dir", (dir_ / "data").string(), "--log-url", bad},
        dir_ / "bad.log");
    EXPECT_EQ(run.exitCode, 2) << bad;
  }
  const ProgramRun off = Volley({"--headless", "--frames", "30", "--data-dir",
                                 (dir_ / "data").string(), "--log-url", "", "--config-url", ""},
                                dir_ / "off.log");
  EXPECT_EQ(off.exitCode, 0) << off.log;
}

}  // namespace
}  // namespace services
