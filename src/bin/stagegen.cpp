// stagegen: makes the game's stages from the stage generator with a difficulty curve by stage
// number, sets each stage's ball count and score target from bot play on every core, and
// writes the stage files with a report (CSV) and a plot (PNG) of the curve.
#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/log/Log.h"
#include "program/OptionChecks.h"
#include "tools/stagegen/Plot.h"
#include "tools/stagegen/StageMaker.h"

namespace {

// Binary mode keeps the bytes as given, which the PNG needs. A file that can't be opened leaves
// the stream failed, so it is reported as false like a failed write.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// The whole text must be a number: for "0.9x" stod uses 3 of 4 characters, so it is refused. The
// negated range test also refuses NaN, which fails every comparison. `out` changes only on
// success.
bool ParseShare(const std::string& text, double& out) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    if (used != text.size() || !(v > 0 && v <= 1)) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"stagegen: make balanced stages from the stage generator"};
  tools::StageMakerOptions o;
  std::string range = "8-307", out = "assets/Stages", report, plot;
  std::string winFrom = "0.9", winTo = "0.65", starShare = "0.25";
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
  // worker.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cli.add_option("--stages", range, "Stage numbers to make: 8-307 (or one: 12)");
  cli.add_option("--out", out, "Folder the stage files are written to")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--report", report, "The CSV report (default: OUT/balance-report.csv)");
  cli.add_option("--plot", plot, "The PNG plot (default: OUT/balance-plot.png)");
  cli.add_option("--runs", o.runs, "Seeded bot runs per measurement")
      ->transform(app::Decimal(1, 1000));
  cli.add_option("--candidates", o.candidates, "The bot's angles per volley")
      ->transform(app::Decimal(1, 1000));
  cli.add_option("--threads", threads, "Worker threads (default: every core)")
      ->transform(app::Decimal(1, 1024));
  cli.add_option("--seed", o.seed, "Seed of the layouts")->transform(app::Decimal(0, UINT64_MAX));
  cli.add_option("--win-from", winFrom, "Share of runs the bot must win at the first stage");
  cli.add_option("--win-to", winTo, "... and at the last (rest stages every tenth ask more)");
  cli.add_option("--star-share", starShare, "Share of runs that reach the score target");
  // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would end
  // as a usage error with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "stagegen: " << e.what() << "\nRun with --help for the options.\n";
    return 2;
  }
  // Without a dash this is npos, and substr(0, npos) takes the whole text: "12" gives a = 12, and
  // b is then copied from it.
  const size_t dash = range.find('-');
  uint64_t a = 0, b = 0;
  std::string error;
  // The second number's lower limit is the first, so "20-10" is refused while "20-20" makes one
  // stage. The INT_MAX limit lets both values fit the int fields they are cast to below.
  if (!app::ParseDecimal(range.substr(0, dash), 8, INT_MAX, a, error) ||
      !(dash == std::string::npos
            ? (b = a, true)
            : app::ParseDecimal(range.substr(dash + 1), a, INT_MAX, b, error))) {
    std::cerr << "stagegen: bad --stages " << range << ": " << error
              << " (stages from 8 on: the ones before are the tutorial's)\n";
    return 2;
  }
  if (!ParseShare(winFrom, o.startWinShare) || !ParseShare(winTo, o.endWinShare) ||
      !ParseShare(starShare, o.starShare)) {
    std::cerr << "stagegen: the shares must be numbers above 0 and at most 1\n";
    return 2;
  }
  o.firstStage = static_cast<int>(a);
  o.lastStage = static_cast<int>(b);
  namespace fs = std::filesystem;
  // These defaults depend on --out, so they can be filled in only after parsing.
  if (report.empty()) report = (fs::path(out) / "balance-report.csv").string();
  if (plot.empty()) plot = (fs::path(out) / "balance-plot.png").string();

  engine::log::SetConsole(false);  // the bot's runs would fill the console
  const auto start = std::chrono::steady_clock::now();
  bool written = true;
  int made = 0;
  // Both ends count: 8-307 is 307 - 8 + 1 = 300 stages.
  const int count = o.lastStage - o.firstStage + 1;
  // Writes a stage's file as soon as that stage is reported, so finished stages are on disk before
  // the whole range is done. `made` counts only stages whose file was written: a stage that could
  // not be made, or whose file failed, is reported and left out of the count.
  auto done = [&](const tools::MadeStage& s) {
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!s.made) {
      std::cerr << "stagegen: stage " << s.curve.stage << " not made: " << s.problem << "\n";
      return;
    }
    const fs::path file = fs::path(out) / ("stage" + std::to_string(s.curve.stage) + ".json");
    if (!WriteFile(file, tools::StageFileText(s.records))) {
      std::cerr << "stagegen: cannot write " << file << "\n";
      written = false;
      return;
    }
    ++made;
    std::cerr << "stagegen: [" << made << "/" << count << ", " << static_cast<int>(t)
              << " s] stage " << s.curve.stage << ": level " << s.curve.stageLevel << ", "
              << s.maxBall << " balls, target " << s.maxPoint << ", won " << s.wins << "/" << s.runs
              << "\n";
  };
  const std::vector<tools::MadeStage> stages = tools::MakeStages(o, threads, done);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int botRuns = 0;
  for (const tools::MadeStage& s : stages) botRuns += s.botRuns;
  // WriteFile stands before `&& written` so that an earlier failure doesn't short-circuit it: the
  // report and the plot are still attempted, and the failure is still remembered.
  written = WriteFile(report, tools::ReportCsv(stages)) && written;
  written = WriteFile(plot, tools::EncodePng(tools::PlotStages(stages))) && written;
  std::cout << "stagegen: " << made << " of " << count << " stages made in "
            << static_cast<int>(seconds) << " s on " << threads << " threads (" << botRuns
            << " bot runs of " << o.candidates << " candidates)\n";
  if (!written) return 1;
  // A range with even one stage not made ends with 1, though the files of the other stages stay
  // written.
  return made == count ? 0 : 1;
}
