#include "program/VolleyApp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BuildSettings.h"

#include "audio/MusicManager.h"
#include "audio/SFXManager.h"
#include "content/Content.h"
#include "content/scenes/MakerScene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/GameLoop.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/DesktopServices.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "profile/GameData.h"
#include "profile/Moments.h"
#include "program/ContactSheet.h"
#include "program/OptionChecks.h"
#include "program/ProfileStore.h"
#include "program/Replay.h"
#include "program/ReplayKey.h"
#include "program/ScenarioRunner.h"
#include "program/StageCount.h"
#include "services/AdsManager.h"
#include "services/ServiceSettings.h"

namespace app {

std::string SaveMadeStage(const std::filesystem::path& dataFolder, const std::string& text,
                          std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = dataFolder / "maker";
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return {};
  }
  for (int n = 1; n < 100000; ++n) {
    const fs::path file = folder / ("stage" + std::to_string(n) + ".json");
    if (fs::exists(file, ec)) continue;
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      error = "cannot write " + file.string();
      return {};
    }
    return file.string();
  }
  error = "the folder " + folder.string() + " is full";
  return {};
}

std::string ProfileSummary(profile::GameData& gd) {
  int stars = 0;
  for (int stage = 1; stage < gd.MaxStage; ++stage) stars += gd.GetStageScore(stage);
  return "Profile: coins " + std::to_string(gd.Coin()) + ", skills " + std::to_string(gd.Skill1()) +
         "/" + std::to_string(gd.Skill2()) + "/" + std::to_string(gd.Skill3()) + "/" +
         std::to_string(gd.Skill4()) + ", stages with stars " + std::to_string(gd.ClearStage()) +
         " (stars over stages 1 to " + std::to_string(gd.MaxStage - 1) + ": " +
         std::to_string(stars) + "), stages won " + std::to_string(gd.TotalPlayCount());
}

bool PrepareWorld(engine::World& world, const AppOptions& options, const char* programPath) {
  engine::World::Scope scope(world);
  if (!options.logFile.empty()) engine::log::SetFile(options.logFile);
  if (!options.assetsDir.empty()) {
    engine::Resources::SetRoot(options.assetsDir);
  } else if (!engine::Resources::FindRoot(programPath ? programPath : "")) {
    engine::log::Error("Assets folder not found next to the program; using ./assets");
  }
  if (options.seed) world.Rng().Seed(*options.seed);
  if (options.clock) {
    profile::ProfileClock::Of(world).StartAtLocal(*options.clock);
    engine::log::Info("Clock: the game's local time starts at " +
                      profile::DateTimeText(*options.clock));
  }
  // The world keeps the player's profile store and the services for as long as it lives.
  OpenedProfile opened = OpenProfile(options.dataDir);
  engine::RetryingPreferenceStore& store = *opened.store;
  profile::GameData::SetStore(world, std::move(opened.store));
  ShowProfileNotice(world, opened.notice);
  if (!store.Saving()) KeepProfile(world, store);
  KeepProfileTidy(world, store);
  ApplyProfileSettings(options.settings, store);
  engine::DesktopServiceConfig config;
  config.dataFolder = engine::DataFolder(options.dataDir);
  config.localizationFile = engine::Resources::Root() + "/Localization/terms.json";
  config.rememberLanguage = false;  // the profile keeps the player's language
  config.applicationId = build_settings::kBundleId;
  config.applicationVersion = build_settings::kAppVersion;
  config.remoteConfigUrl = options.configUrl.value_or(build_settings::kConfigUrl);
  // The simulated videos: played, never loaded, or failing to show (--ads).
  if (options.ads == "not-ready")
    config.ads.mode = engine::DesktopAdMode::NotReady;
  else if (options.ads == "display-fail")
    config.ads.mode = engine::DesktopAdMode::DisplayFails;
  auto& settings = world.Ext<services::ServiceSettings>();
  settings.logServerUrl = options.logUrl.value_or(build_settings::kLogServerUrl);
  settings.dataFolder = config.dataFolder;
  settings.desktopIsPlayerDevice = true;
#ifndef NDEBUG
  settings.development = true;
#endif
  engine::Platform::Install(std::make_unique<engine::Services>(engine::MakeDesktopServices(config)),
                            world);
  // The language the player chose (or was given at the first start), from the profile.
  profile::GameData::Instance().ApplyLanguage();
  // The stages played here are recorded, so that F5 can save the one being played.
  ReplayRecorder::Of(world);
  world.PersistentRoot().CreateChild("ReplayKey")->AddComponent<ReplayKey>()->dataFolder =
      config.dataFolder.string();
  content::RegisterAll(world);
  // The stage maker saves into the data folder: maker/stage1.json, stage2.json, …
  world.Ext<content::MakerSaving>().save = [folder = config.dataFolder](const std::string& text,
                                                                        std::string& error) {
    return SaveMadeStage(folder, text, error);
  };
  // With a log file the sound players also log what they play.
  const bool logSounds = !options.logFile.empty();
  const bool direct = options.stage || (!options.scene.empty() && options.scene != "Splash");
  profile::GameData& gd = profile::GameData::Instance();
  if (direct) {
    // A scene opened directly has the profile's start-up done and the sound players made first.
    gd.StartUp();
    audio::MusicManager::Instance().logPlays = logSounds;
    audio::SFXManager::Instance().logPlays = logSounds;
    // The rewarded videos load from the start, as after the Splash scene's start-up.
    services::AdsManager::Instance().Touch();
  } else {
    // The Splash scene does the start-up in its order; the stage files are counted now for
    // the summary (the Splash's count goes on from there).
    gd.CountStages();
    if (logSounds) {
      // The start-up makes the sound players: they are told as soon as they exist, before
      // they play anything.
      world.AddFrameHook([&world] {
        if (auto* music = audio::MusicManager::LiveIn(world)) music->logPlays = true;
        if (auto* effects = audio::SFXManager::LiveIn(world)) effects->logPlays = true;
      });
    }
  }
  engine::log::Info(ProfileSummary(gd));
  if (options.stage) {
    profile::GameData::Instance().NowStage = *options.stage;
    return world.Scenes().LoadNow("Game");
  }
  if (direct) return world.Scenes().LoadNow(options.scene);
  return world.Scenes().LoadNow("Splash");
}

int RunApp(engine::World& world, engine::Backend& backend, const AppOptions& options) {
  // The window steps the game at exactly 1/60 s, as headless play and replays do.
  // Captures and the clipboard go through the window while it is open.
  engine::INativeBridge& native = *engine::Platform::Get().native;
  native.AttachWindow(&backend);
  const double step = options.headless ? 0.0 : 1.0 / 60;
  int code = 0;
  if (!options.screenshotAll.empty()) {
    // The contact sheet plays over the window and ends the run when every shot is taken.
    std::error_code ec;
    std::filesystem::create_directories(options.screenshotAll, ec);
    ContactSheet sheet(backend, world, options.screenshotAll);
    engine::RunLoop(world, sheet, options.frames, step);
    if (!sheet.Done() || !sheet.Failed().empty()) {
      std::fprintf(stderr, "volley: the contact sheet was not finished (%zu saved, %zu failed)\n",
                   sheet.Written().size(), sheet.Failed().size());
      code = 1;
    } else {
      std::printf("volley: %zu screenshots in %s\n", sheet.Written().size(),
                  options.screenshotAll.c_str());
    }
  } else if (options.scenario) {
    // The scenario plays over the backend; a failed step ends the run with its report.
    ScenarioRunner runner(backend, world, *options.scenario);
    engine::RunLoop(world, runner, options.frames, step);
    if (runner.Failure()) {
      std::fprintf(stderr, "volley: %s\n", runner.Failure()->c_str());
      code = 1;
    } else if (!runner.Done()) {
      std::fprintf(stderr, "volley: %s\n", runner.Unfinished().c_str());
      code = 1;
    } else {
      std::printf("volley: %s: %zu steps played\n", options.scenario->name.c_str(),
                  options.scenario->steps.size());
    }
  } else {
    engine::RunLoop(world, backend, options.frames, step);
  }
  native.AttachWindow(nullptr);
  // A profile still held by another copy gets a last try, so what was played is saved.
  if (engine::Node* n = world.PersistentRoot().Find("ProfileKeeper")) {
    if (auto* keeper = n->GetComponent<ProfileKeeper>(); keeper && !keeper->TryNow())
      engine::log::Error("The profile could not be taken: this session's progress is not saved");
  }
  engine::log::Info(ProfileSummary(profile::GameData::Instance()) + " at exit");
  if (engine::Node* n = world.PersistentRoot().Find("ProfileUpkeep"))
    if (auto* upkeep = n->GetComponent<ProfileUpkeep>()) upkeep->Now();
  if (!options.screenshot.empty() && !backend.SaveScreenshot(options.screenshot)) {
    engine::log::Error("Could not save the screenshot to " + options.screenshot);
    return 1;
  }
  return code;
}

}  // namespace app
