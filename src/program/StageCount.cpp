/*
 * Probes stage paths upward from 1 until one does not resolve under the root.
 */
#include "program/StageCount.h"

#include "engine/resources/Resources.h"
#include "game/field/StageFile.h"

namespace app {

int StageFilesIn(const std::string& root) {
  int n = 0;
  while (engine::Resources::ResolveIn(root, game::StagePath(n + 1))) ++n;
  return n;
}

}  // namespace app
