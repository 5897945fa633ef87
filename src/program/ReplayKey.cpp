/*
 * Polls for F5 on each update; the press saves a replay and shows its path, and an empty path
 * shows nothing.
 */
#include "program/ReplayKey.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "program/ProfileStore.h"
#include "program/Replay.h"

namespace app {

void ReplayKey::Update() {
  if (GetWorld()->Input().keyPressed != engine::keys::kF5) return;
  std::string path = SaveCurrentReplay(*GetWorld(), dataFolder);
  if (!path.empty()) ShowProfileNotice(*GetWorld(), "Replay saved:\n" + path);
}

}  // namespace app
