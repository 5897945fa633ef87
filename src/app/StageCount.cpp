/*
 * Counts upward from the stored MaxStage, so a repeat call only looks for further files and never
 * lowers it.
 */
#include "app/StageCount.h"

#include "engine/resources/Resources.h"
#include "game/field/StageFile.h"
#include "profile/GameData.h"

namespace app {

int CountStages() {
  auto& gd = profile::GameData::Instance();
  while (engine::Resources::Exists(game::StagePath(gd.MaxStage))) ++gd.MaxStage;
  return gd.MaxStage;
}

}  // namespace app
