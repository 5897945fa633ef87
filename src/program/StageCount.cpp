#include "program/StageCount.h"

#include "engine/resources/Resources.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"

namespace app {

int CountStages() {
  auto& gd = profile::GameData::Instance();
  while (engine::Resources::Exists(game::StagePath(gd.MaxStage))) ++gd.MaxStage;
  return gd.MaxStage;
}

int StageFilesIn(const std::string& root) {
  int n = 0;
  while (engine::Resources::ResolveIn(root, game::StagePath(n + 1))) ++n;
  return n;
}

}  // namespace app
