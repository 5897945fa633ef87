// volley-sim: plays stage files headless with the real game code. With --aims it fires the
// given angles and, with --dump, prints the field after every volley; with --bot the bot
// chooses every aim and --json prints one result line per stage run. With --data-dir it plays
// with the player's profile kept there (and --show-profile prints what that profile holds).
#include <CLI/CLI.hpp>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/field/StageFile.h"
#include "program/OptionChecks.h"
#include "program/Replay.h"
#include "tools/sim/Bot.h"
#include "tools/sim/Simulator.h"
#include "tools/sim/Soak.h"

namespace {

// A stage ready to play. The text is held in memory, so repeated runs of a stage don't read its
// file again.
struct Stage {
  std::string name;
  std::string text;
  int number = 1;
  std::string simArgs;  ///< how this command line named the stage
};

// A word for a shell command line: quoted unless it is plain.
std::string ShellWord(const std::string& w) {
  // An empty word is not plain: it has to become '' or the shell would drop the argument.
  bool plain = !w.empty() && w.find_first_not_of(
                                 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                                 "VWXYZ0123456789_./-+=:,") == std::string::npos;
  if (plain) return w;
  std::string q = "'";
  // A quote can't be escaped inside single quotes, so each one closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads the whole file unchanged. Folders are refused first, because on some platforms a stream
// opens on them without an error. The error_code overload makes a failed lookup a plain false
// instead of an exception. An empty file is read successfully as empty text.
bool ReadFile(const std::string& path, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

// A stage the game would refuse to play is refused here too, with the reason.
bool Playable(const std::string& name, const std::string& text) {
  const game::StageRead read = game::ReadStageText(text);
  if (read.Playable()) return true;
  std::cerr << "volley-sim: cannot play " << name << ": " << read.error << "\n";
  return false;
}

// Prints every key of the profile in `dir` and its value as one JSON object; read-only, so
// a game playing on the profile meanwhile goes on saving.
int ShowProfile(const std::string& dir) {
  const std::filesystem::path path = engine::ProfilePath(engine::DataFolder(dir));
  auto opened = engine::SqlitePreferenceStore::OpenReadOnly(path);
  if (!opened.store) {
    std::cerr << "volley-sim: cannot read the profile " << path.string() << ": " << opened.error
              << "\n";
    return 1;
  }
  // The ordered object prints the keys in the order the store gives them; the plain json type
  // would sort them by name.
  nlohmann::ordered_json profile = nlohmann::ordered_json::object();
  for (const auto& [key, value] : opened.store->Entries()) {
    // Each value keeps its type in the output: ints and floats are printed as JSON numbers, and
    // what is neither is taken as a string.
    if (const int* i = std::get_if<int>(&value))
      profile[key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      profile[key] = *f;
    else
      profile[key] = std::get<std::string>(value);
  }
  // With the replace handler, bytes that aren't valid UTF-8 are printed as the replacement
  // character; the default handler would throw and print nothing.
  std::cout << profile.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"volley-sim: play stages headless with the real game code"};
  std::vector<std::string> stageFiles;
  std::string stageRange, aims, angles, revive, assets, replayFile;
  tools::SimOptions options;
  bool dump = false, json = false, soak = false;
  int runs = 1, candidates = 32;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cli.add_option("--stage-file", stageFiles, "Stage file(s) to play")->check(CLI::ExistingFile);
  cli.add_option("--replay", replayFile, "Play a recorded replay back and check its result")
      ->check(CLI::ExistingFile);
  cli.add_option("--stages", stageRange, "A range of the game's stages: 3-7 (or one: 4)");
  cli.add_option("--assets", assets, "Assets folder (for --stages)")
      ->check(CLI::ExistingDirectory)
      ->needs("--stages");
  cli.add_option("--aims", aims,
                 "Angles in degrees (0 to 180) fired in order, and the player's other actions: "
                 "skill1..skill4, special, and after an angle rewind@F, endmove@F, faster@F, "
                 "slower@F (F frames after that firing): 90,skill2,47.5,faster@30,…")
      ->check(CLI::Validator(
          [](std::string& text) {
            // This parse only finds errors while the command line is read, and its list is thrown
            // away. An empty string tells CLI11 that the text is valid. The list the game plays
            // from is parsed again further down, into options.aims.
            std::vector<tools::SimAction> parsed;
            std::string error;
            return tools::ParseAims(text, parsed, &error) ? std::string() : error;
          },
          "AIMS"));
  cli.add_flag("--bot", options.bot, "Let the bot choose every aim");
  cli.add_flag("--soak", soak, "Play the stages --runs times with the bot, checking invariants");
  cli.add_option("--candidates", candidates, "Number of angles the bot tries (spread evenly)")
      ->transform(app::Decimal(1, 1000));
  cli.add_option("--angles", angles, "The bot's angles instead: 30,60,…")->check(app::AngleList());
  cli.add_option("--threads", threads, "Worker threads of the soak (default: every core)")
      ->transform(app::Decimal(1, 1024));
  cli.add_option("--runs", runs, "Runs per stage, seeds seed, seed+1, …")
      ->transform(app::Decimal(1, 100000));
  cli.add_option("--seed", options.seed, "Seed of the random draws")
      ->transform(app::Decimal(0, UINT64_MAX));
  cli.add_flag("--dump", dump, "Print the field after every volley");
  cli.add_flag("--json", json, "Print one result line per stage run");
  cli.add_option("--revive", revive,
                 "Answer to a revive offer: video, coins or decline (accept: video)")
      ->check(CLI::IsMember({"video", "coins", "decline", "accept"}));
  // The other offers of a stage, and how the videos they ask for end.
  cli.add_option("--start-bonus", options.startBonus,
                 "Answer to the start-bonus offer: video (50 balls), coins (a full gauge) or none")
      ->check(CLI::IsMember({"video", "coins", "none"}));
  cli.add_option("--last-chance", options.lastChance,
                 "Answer to the last chance's gift: take (its bonus for a video) or decline")
      ->check(CLI::IsMember({"take", "decline"}));
  cli.add_option("--video", options.video,
                 "How every rewarded video ends: watched (default), closed, not-ready or failed")
      ->check(CLI::IsMember({"watched", "closed", "not-ready", "failed"}));
  std::string dataDir;
  bool showProfile = false;
  int stageNumber = 1;
  std::vector<std::string> settings;
  cli.add_option("--data-dir", dataDir,
                 "Play with the player's profile kept in this folder, recorded as the game does")
      ->check(app::FolderToUse());
  cli.add_flag("--show-profile", showProfile,
               "Print every key of the --data-dir profile and its value as JSON, and exit");
  cli.add_option("--stage-number", stageNumber, "Play the --stage-file as this stage number")
      ->transform(app::Decimal(1, INT_MAX));
  // Each --set takes exactly one value, so it doesn't swallow the words after it, and repeating
  // the option collects all the values in order.
  cli.add_option("--set", settings, "Write a key of the profile before playing: COIN=900")
      ->check(app::ProfileSettingText())
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string clock;
  cli.add_option("--clock", clock,
                 "Start the clock of the --data-dir profile's reward programmes at this local "
                 "time (development): 2027-03-01T23:59:50")
      ->check(app::ClockText());
  // The help exception derives from ParseError and has to be caught before it, or asking for help
  // would end with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "volley-sim: " << e.what() << "\nRun with --help for the options.\n";
    return 2;
  }
  // An option the chosen way of playing would not use is a mistake, not something to skip.
  struct Unused {
    const char* mode;
    std::vector<const char*> options;
  };
  // Each row names a mode and the options that can't be combined with it. --replay with --seed,
  // for instance, is refused, as the recording is played back as it is. An option added to the
  // program needs an entry in each row whose mode ignores it.
  const Unused unused[] = {
      {"--show-profile",
       {"--stage-file", "--stages", "--replay", "--aims", "--bot", "--soak", "--candidates",
        "--angles", "--runs", "--seed", "--revive", "--dump", "--json", "--stage-number", "--set",
        "--start-bonus", "--last-chance", "--video", "--clock"}},
      {"--replay",
       {"--stage-file", "--stages", "--aims", "--bot", "--soak", "--candidates", "--angles",
        "--runs", "--seed", "--revive", "--data-dir", "--stage-number", "--set", "--threads",
        "--start-bonus", "--last-chance", "--video", "--clock"}},
      {"--soak",
       {"--aims", "--angles", "--revive", "--dump", "--json", "--data-dir", "--stage-number",
        "--set", "--start-bonus", "--last-chance", "--video", "--clock"}},
      {"--stages", {"--stage-number"}},
      {"--bot", {"--aims"}},
      {"--angles", {"--candidates"}},
  };
  for (const Unused& u : unused) {
    // count() tells whether an option was written on the command line, whatever its value:
    // --candidates 32 beside --angles is refused although 32 is the default, while the untouched
    // default passes.
    if (cli.count(u.mode) == 0) continue;
    for (const char* name : u.options) {
      if (cli.count(name) == 0) continue;
      std::cerr << "volley-sim: " << name << " has no effect with " << u.mode << "\n";
      return 2;
    }
  }
  // Here the mistake is a missing mode, which the table can't express. This check also catches
  // --threads beside --show-profile, a pair the table doesn't list.
  if (cli.count("--threads") > 0 && !soak) {
    std::cerr << "volley-sim: --threads is for the soak: give --soak\n";
    return 2;
  }
  if (showProfile && dataDir.empty()) {
    std::cerr << "volley-sim: --show-profile reads the profile of --data-dir: give it\n";
    return 2;
  }
  if (!clock.empty() && dataDir.empty()) {
    std::cerr << "volley-sim: --clock dates the reward programmes of a kept profile: give "
                 "--data-dir\n";
    return 2;
  }
  if (!clock.empty()) {
    int64_t ticks = 0;
    std::string error;
    if (!app::ParseClock(clock, ticks, error)) {
      std::cerr << "volley-sim: --clock: " << error << "\n";
      return 2;
    }
    options.clock = ticks;
  }
  // Two files can't share one number, and with no file there is nothing to number. --stages
  // already conflicts with this option in the table, as its stages bring their own numbers.
  if (cli.count("--stage-number") > 0 && stageFiles.size() != 1) {
    std::cerr << "volley-sim: --stage-number numbers one --stage-file\n";
    return 2;
  }
  // Every setting is parsed before a profile is opened, so a bad one among several ends the
  // program with none of them written.
  std::vector<app::ProfileSetting> profileSettings;
  for (const std::string& text : settings) {
    app::ProfileSetting setting;
    std::string error;
    if (!app::ParseProfileSetting(text, setting, error)) {
      std::cerr << "volley-sim: --set: " << error << "\n";
      return 2;
    }
    profileSettings.push_back(std::move(setting));
  }
  engine::log::SetConsoleErrorsOnly(true);
  // Leaves before any stage is loaded, so the check for a missing stage further down doesn't apply
  // to it.
  if (showProfile) return ShowProfile(dataDir);
  // The soak passes here without --bot because it always plays with the bot. --angles can't reach
  // this point with --soak, since the table refuses that pair.
  for (const char* botOnly : {"--candidates", "--angles"}) {
    if (cli.count(botOnly) > 0 && !options.bot && !soak) {
      std::cerr << "volley-sim: " << botOnly << " is for the bot: give --bot or --soak\n";
      return 2;
    }
  }

  engine::log::SetConsoleErrorsOnly(true);
  // A replay is a whole way of playing of its own and returns from this block. The codes differ: 2
  // for a file that can't be read or used, 1 for a replay that ran but ended differently from its
  // record, 0 for a match.
  if (!replayFile.empty()) {
    std::string text;
    if (!ReadFile(replayFile, text)) {
      std::cerr << "volley-sim: cannot read " << replayFile << "\n";
      return 2;
    }
    std::string why;
    // `why` is filled for the message below when the text can't be turned into a replay.
    const std::optional<app::Replay> replay = app::Replay::FromJson(text, &why);
    if (!replay) {
      std::cerr << "volley-sim: " << replayFile << " is not a usable replay: " << why << "\n";
      return 2;
    }
    tools::ReplayResult r = tools::RunReplay(*replay, std::cout, dump);
    if (json) std::cout << tools::ReportLine(replayFile, 0, 0, r.sim) << "\n";
    if (!r.matches) {
      std::cerr << "volley-sim: the replay did not end as recorded: " << r.difference << "\n";
      return 1;
    }
    return 0;
  }
  // Stages from files come first, then those of the range. Both sources may be given together, and
  // every stage is read and checked before the first one is played, so a bad stage late in the
  // list stops the program before any run.
  std::vector<Stage> stages;
  for (const std::string& f : stageFiles) {
    // Without --stage-number each file is played as stage 1, the option's default, whatever number
    // its name carries.
    Stage s{f, "", stageNumber, "--stage-file " + ShellWord(f)};
    if (cli.count("--stage-number") > 0)
      s.simArgs += " --stage-number " + std::to_string(stageNumber);
    if (!ReadFile(f, s.text)) {
      std::cerr << "volley-sim: cannot read " << f << " (missing, not a file, or not readable)\n";
      return 2;
    }
    if (!Playable(f, s.text)) return 2;
    stages.push_back(std::move(s));
  }
  if (!stageRange.empty()) {
    if (!assets.empty())
      engine::Resources::SetRoot(assets);
    else
      engine::Resources::FindRoot(argv[0]);
    // "4" has no dash, so a = 4 and b is copied from it. "3-7" gives 3 and 7, while "7-3" is
    // refused because the second number may not be below the first.
    const size_t dash = stageRange.find('-');
    uint64_t a = 0, b = 0;
    std::string error;
    bool good = app::ParseDecimal(stageRange.substr(0, dash), 1, INT_MAX, a, error) &&
                (dash == std::string::npos
                     ? (b = a, true)
                     : app::ParseDecimal(stageRange.substr(dash + 1), a, INT_MAX, b, error));
    if (!good) {
      std::cerr << "volley-sim: bad --stages range " << stageRange << ": " << error << "\n";
      return 2;
    }
    // The 64-bit counter matters at the top end: with b = INT_MAX an int counter would overflow on
    // its last step instead of ending the loop.
    for (uint64_t stage = a; stage <= b; ++stage) {
      const int n = static_cast<int>(stage);
      auto text = engine::Resources::ReadText(game::StagePath(n));
      if (!text) {
        std::cerr << "volley-sim: no stage " << n << " in " << engine::Resources::Root() << "\n";
        return 2;
      }
      if (!Playable(game::StagePath(n), *text)) return 2;
      // The arguments name this stage alone: stage 5 of --stages 3-7 is recorded as --stages 5,
      // with the assets folder actually in use, even when it was found rather than given.
      stages.push_back(Stage{game::StagePath(n), *text, n,
                             "--stages " + std::to_string(n) + " --assets " +
                                 ShellWord(assets.empty() ? engine::Resources::Root() : assets)});
    }
  }
  if (stages.empty()) {
    std::cerr << "volley-sim: give --stage-file or --stages\n";
    return 2;
  }
  if (!aims.empty() && !tools::ParseAims(aims, options.aims)) {
    std::cerr << "volley-sim: bad --aims list: " << aims << "\n";
    return 2;
  }
  // The angle list goes through the same parser as --aims, but into the bot's candidates rather
  // than the actions to play.
  if (!angles.empty() && !tools::ParseAims(angles, options.candidates)) {
    std::cerr << "volley-sim: bad --angles list: " << angles << "\n";
    return 2;
  }
  // Angles given by hand win; otherwise the requested number of angles is spread evenly, 32 by
  // default.
  if (options.candidates.empty()) options.candidates = tools::Bot::EvenAngles(candidates);
  options.dump = dump;
  options.check = true;
  options.revive = revive;
  // A bot run without --revive declines the offer. Without the bot the answer stays empty and is
  // passed on like that.
  if (options.bot && options.revive.empty()) options.revive = "decline";

  if (soak) {
    std::vector<tools::SoakStage> soakStages;
    for (const Stage& s : stages) soakStages.push_back({s.name, s.text, s.number, s.simArgs});
    tools::SoakOptions so;
    so.runs = runs;
    so.seed = options.seed;
    // The soak takes the number of candidates, not the list just built, which loses nothing
    // because --angles isn't accepted with it.
    so.candidates = candidates;
    so.threads = threads;
    tools::SoakReport report =
        tools::RunSoak(soakStages, so, tools::InvariantChecker::FieldChecks(), std::cout);
    for (const std::string& v : report.violations) std::cout << "VIOLATION " << v << "\n";
    std::cout << report.stageRuns << " stage runs, " << report.volleys << " volleys, "
              << report.presses << " presses, " << report.violations.size() << " violations\n";
    // One violation anywhere in the soak is enough for exit code 1.
    return report.violations.empty() ? 0 : 1;
  }

  // The player's profile, taken as the game takes it: one writer at a time.
  std::unique_ptr<engine::SqlitePreferenceStore> profile;
  if (!dataDir.empty()) {
    const std::filesystem::path path = engine::ProfilePath(engine::DataFolder(dataDir));
    auto opened = engine::SqlitePreferenceStore::Open(path);
    if (!opened.store) {
      std::cerr << "volley-sim: cannot open the profile " << path.string() << ": " << opened.error
                << "\n";
      return 1;
    }
    // A recovered profile is no failure here: the runs go on with the new one, and the message
    // says where the damaged one went.
    if (opened.status == engine::SqlitePreferenceStore::OpenStatus::RecoveredFromCorrupt)
      std::cerr << "volley-sim: the profile was damaged (" << opened.error << "); it is kept as "
                << opened.asidePath.string() << " and a new one was started\n";
    profile = std::move(opened.store);
    // Settings go into the kept profile once, before the first run, so later runs see whatever the
    // earlier ones made of them.
    app::ApplyProfileSettings(profileSettings, *profile);
    // Only a plain pointer is handed over. `profile` stays the owner and has to outlive every run,
    // which it does by living until main returns.
    options.profile = profile.get();
  } else {
    options.settings = profileSettings;  // each run's own profile starts from them
  }

  // Problems raise this to 1 but don't stop the loop, so every stage and run is still played and
  // reported.
  int code = 0;
  uint64_t seed = options.seed;
  for (const Stage& s : stages) {
    for (int run = 0; run < runs; ++run) {
      // Each run gets a fresh copy of the options, so nothing changed in one run's options reaches
      // the next. The copy's profile pointer still leads to the same store, so runs with
      // --data-dir do share a profile.
      tools::SimOptions o = options;
      o.stageText = s.text;
      o.stageNumber = s.number;
      // With --seed 10 and --runs 3 the runs use 10, 11 and 12, and every stage starts again from
      // 10. A seed near the 64-bit maximum wraps round to 0.
      o.seed = seed + static_cast<uint64_t>(run);
      tools::SimResult r = tools::RunSimulation(o, std::cout);
      if (profile) profile->Checkpoint();  // between runs, as the game does between scenes
      if (json) std::cout << tools::ReportLine(s.name, run, o.seed, r) << "\n";
      if (r.stuck) {
        std::cerr << "volley-sim: a volley did not settle on " << s.name << "\n";
        code = 1;
      }
      if (!r.refused.empty()) {
        std::cerr << "volley-sim: " << s.name << ": " << r.refused << "\n";
        code = 1;
      }
      for (const std::string& v : r.violations) {
        std::cerr << "volley-sim: " << s.name << ": VIOLATION " << v << "\n";
        code = 1;
      }
      // The game's own answer to a press: reported, and the run went on.
      for (const std::string& refused : r.refusals)
        std::cerr << "volley-sim: " << s.name << ": refused " << refused << "\n";
    }
  }
  // Refused presses are printed but leave this at 0; a volley that didn't settle, a refused run or
  // a violation makes it 1.
  return code;
}
