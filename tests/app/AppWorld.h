// The application in a headless world for tests: a memory profile, the fake services, every
// template and scene of the game, stage files given as texts, and frames of 1/60 s with the
// player's touches and back key going through the input path.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/Content.h"
#include "content/NodeKit.h"
#include "engine/core/Node.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"
#include "program/ScenarioRunner.h"

namespace app::testing {

/// A small stage: one block, one ball.
inline const char* kTinyStage =
    R"({"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":10},)"
    R"({"objectType":"Block","blockType":0,"life":1,"xPos":0,"yPos":3}]})";

struct AppWorld {
  std::string root_;  ///< the assets folder before, back when the world ends
  engine::MemoryPreferenceStore store;
  engine::FakeServices fakes = engine::MakeFakeServices();
  engine::HeadlessRunner runner;
  engine::World& world = runner.GetWorld();
  engine::World::Scope scope{world};

  /// A world with stage files 1 .. stages (and no others: the assets folder is not read).
  explicit AppWorld(int stages = 10) : root_(engine::Resources::Root()) {
    engine::Resources::SetRoot("/nonexistent/volley-test-assets");
    profile::GameData::SetStore(world, &store);
    engine::Platform::Install(&fakes.services, world);
    content::RegisterAll(world);
    AddStages(1, stages);
  }
  ~AppWorld() {
    engine::Platform::Uninstall(world);
    engine::Resources::SetRoot(root_);
  }

  void AddStages(int from, int to) {
    for (int n = from; n <= to; ++n)
      engine::Resources::AddText(world, game::StagePath(n), kTinyStage);
  }
  profile::GameData& gd() { return profile::GameData::Instance(); }
  /// The best stars of a stage, as a won stage leaves them.
  void SetScore(int stage, int stars) {
    gd().NowStage = stage;
    gd().MaxPoint = 100;
    gd().NowPoint = stars == 3 ? 100 : stars == 2 ? 70 : 1;
    gd().SetStageScore(stage);
    gd().NowStage = 0;
    gd().ResetStage();
  }

  void Frames(int n) { runner.Frames(static_cast<uint64_t>(n)); }
  /// Frames for a popup to play its closing to the end and close (a popup's opening too).
  void PopupFrames() {
    Frames(static_cast<int>(
               std::ceil(std::max(content::kPopupCloseSeconds, content::kPopupOpenSeconds) * 60)) +
           2);
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 600) {
    return runner.RunUntil(done, static_cast<uint64_t>(frames));
  }
  bool Scene(const std::string& name) const { return world.Scenes().ActiveName() == name; }
  /// Loads a scene as a direct start does (the stage files counted first).
  void Open(const std::string& scene) {
    while (engine::Resources::Exists(game::StagePath(gd().MaxStage))) ++gd().MaxStage;
    world.Scenes().LoadNow(scene);
  }

  engine::Node* Find(const std::string& path) { return ScenarioRunner::FindNode(world, path); }
  bool Active(const std::string& path) {
    engine::Node* n = Find(path);
    return n && n->ActiveInHierarchy();
  }
  /// A tap on a node's centre through the input path.
  void Tap(const std::string& path) {
    engine::Node* n = Find(path);
    if (n) runner.TapScene(n->ScenePosition().xy());
  }
  void Back() {
    runner.Backend().Back();
    Frames(1);
  }
  /// Runs frames until no scene fade is under way (and at least one).
  void SettleFade() {
    Frames(1);
    RunUntil([&] {
      engine::Node* fade = Find("Fade");
      return !fade || !fade->ActiveInHierarchy();
    });
  }
};

}  // namespace app::testing
