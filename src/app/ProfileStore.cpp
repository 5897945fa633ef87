/*
 * Opens the player's profile store at start-up and turns the outcome into a store plus a text for
 * the player. OpenProfile is given no world to draw in, so it hands the text back, and
 * ShowProfileNotice puts it on screen once there is one.
 */
#include "app/ProfileStore.h"

#include "app/Notice.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {

OpenedProfile OpenProfile(const std::string& dataDir) {
  OpenedProfile out;
  auto path = engine::ProfilePath(engine::DataFolder(dataDir));
  auto result = engine::SqlitePreferenceStore::Open(path);
  using Status = engine::SqlitePreferenceStore::OpenStatus;
  switch (result.status) {
    case Status::Ok:
    case Status::CreatedNew:
      out.store = std::move(result.store);
      break;
    case Status::RecoveredFromCorrupt:
      out.store = std::move(result.store);
      // The player sees only the kept file's name; the log gets the whole path and the error.
      out.notice = "Your saved progress could not be read.\nThe damaged file was kept as\n" +
                   result.asidePath.filename().string() + "\nA new profile was started.";
      engine::log::Error("Profile " + path.string() + " was damaged (" + result.error +
                         "); kept as " + result.asidePath.string());
      break;
    case Status::Failed:
      // An in-memory store takes its place, so the caller still gets a store and the game runs,
      // though nothing outlasts the session.
      out.store = std::make_unique<engine::MemoryPreferenceStore>();
      out.notice = "Your progress cannot be saved:\n" + result.error;
      engine::log::Error("Profile " + path.string() + " cannot be opened: " + result.error +
                         "; playing without saving");
      break;
  }
  return out;
}

void ShowProfileNotice(engine::World& world, const std::string& notice) {
  ShowNotice(world, "Notice_Profile", notice);
}

}  // namespace app
