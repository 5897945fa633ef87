/*
 * Opens the profile at start-up and keeps trying to take it while it is not being saved.
 * OpenProfile makes the store and the first notice; KeepProfile and KeepProfileTidy then hang
 * components on the persistent root that work on that store from their Update. ProfileKeeper
 * retries and shows the "not saved" label, and ProfileUpkeep calls the store's Checkpoint. Both
 * hold a plain pointer, so the store must outlive them.
 */
#include "program/ProfileStore.h"

#include "app/Notice.h"

#include "engine/core/FrameTime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using Status = engine::SqlitePreferenceStore::OpenStatus;

// The order of the tests matters: a damaged file is reported on any attempt, before looking at
// whether the profile was taken. After that a first attempt speaks only on failure and a retry
// only on success, so repeated failed retries do not bring up the same message again.
std::string ProfileNotice(const engine::RetryingPreferenceStore::TakeReport& report,
                          bool firstAttempt) {
  if (report.status == Status::RecoveredFromCorrupt)
    return "Your saved progress could not be read.\nThe damaged file was kept as\n" +
           report.asidePath.filename().string() + "\nA new profile was started.";
  if (!report.taken) {
    if (!firstAttempt) return {};
    if (report.inUse)
      return "Your progress cannot be saved for now:\nanother copy of the game has it open.\n"
             "It is saved once that copy is closed.";
    return "Your progress cannot be saved for now:\n" + report.error + "\nThe game keeps trying.";
  }
  if (firstAttempt) return {};
  if (!report.kept.empty())
    return "Your progress is saved again.\nWhat the other copy saved meanwhile\nwas kept.";
  return "Your progress is saved again.";
}

OpenedProfile OpenProfile(const std::string& dataDir) {
  OpenedProfile out;
  auto path = engine::ProfilePath(engine::DataFolder(dataDir));
  auto [store, report] = engine::RetryingPreferenceStore::Open(path);
  // The store is handed over even when the profile was not taken; the game then runs on it while
  // ProfileKeeper retries.
  out.store = std::move(store);
  out.notice = ProfileNotice(report, true);
  if (report.status == Status::RecoveredFromCorrupt)
    engine::log::Error("Profile " + path.string() + " was damaged (" + report.error +
                       "); kept as " + report.asidePath.string());
  if (!report.taken)
    engine::log::Error("Profile " + path.string() + " cannot be opened: " + report.error +
                       "; not saving until it can be");
  return out;
}

namespace {
constexpr const char* kNotSavedNode = "Notice_NotSaved";
}  // namespace

void ShowProfileNotice(engine::World& world, const std::string& notice) {
  ShowNotice(world, "Notice_Profile", notice);
}

bool ProfileKeeper::TryNow() {
  if (!store) return false;
  // Already saving counts as success and returns before TryTake, so calling again shows no second
  // notice.
  if (store->Saving()) return true;
  auto report = store->TryTake();
  if (!report.taken) return false;
  engine::log::Info("Profile " + store->Path().string() + " taken; progress is saved again");
  if (engine::World* w = GetWorld()) ShowProfileNotice(*w, ProfileNotice(report, false));
  return true;
}

void ProfileKeeper::Update() {
  if (!store) return;
  engine::World* w = GetWorld();
  if (!store->Saving()) {
    // Unscaled time keeps the retries coming when game time is slowed or stopped.
    sinceTry_ += w ? w->UnscaledDeltaTime() : 0.0f;
    const uint64_t loads = w ? w->Scenes().LoadCount() : 0;
    // A scene change retries at once, and either trigger restarts the wait. With kRetrySeconds at
    // 5, a scene loaded 3 seconds after the last try causes one now and the next 5 seconds later.
    if (loads != loadsSeen_ || sinceTry_ >= kRetrySeconds) {
      loadsSeen_ = loads;
      sinceTry_ = 0;
      TryNow();
    }
  }
  // Asks the store again, because TryNow may just have succeeded; the label then goes in the same
  // update.
  ShowNotSaved(!store->Saving());
}

// Runs on each update, so it looks the node up by name and changes something only when the label's
// presence differs from what is wanted.
void ProfileKeeper::ShowNotSaved(bool shown) {
  engine::Node* root = &GetWorld()->PersistentRoot();
  engine::Node* n = root->Find(kNotSavedNode);
  if (!shown) {
    if (n) n->Destroy();
    return;
  }
  if (n) return;
  n = root->CreateChild(kNotSavedNode);
  n->SetLocalPosition(0, 610);
  auto* bg = n->AddComponent<engine::Image>();
  bg->size = {360, 40};
  bg->color = {0.5f, 0.08f, 0.08f, 0.85f};
  bg->shape = engine::ImageShape::RoundedRect;
  auto* t = n->AddComponent<engine::Text>();
  t->text = "Progress is not being saved";
  t->fontSize = 22;
  t->outline = true;
}

void ProfileUpkeep::Update() {
  engine::World* w = GetWorld();
  if (!w) return;
  const uint64_t loads = w->Scenes().LoadCount();
  // The load count triggers once per change, while the paused flag triggers on each update that
  // sees it set.
  if (loads != loadsSeen_ || w->Input().paused) {
    loadsSeen_ = loads;
    Now();
  }
}

void ProfileUpkeep::Now() {
  if (store) store->Checkpoint();
}

ProfileUpkeep* KeepProfileTidy(engine::World& world, engine::PreferenceStore& store) {
  auto* upkeep = world.PersistentRoot().CreateChild("ProfileUpkeep")->AddComponent<ProfileUpkeep>();
  // The component starts with a null store, which Update and Now tolerate, so it is set right
  // after creation.
  upkeep->store = &store;
  return upkeep;
}

ProfileKeeper* KeepProfile(engine::World& world, engine::RetryingPreferenceStore& store) {
  auto* keeper = world.PersistentRoot().CreateChild("ProfileKeeper")->AddComponent<ProfileKeeper>();
  keeper->store = &store;
  return keeper;
}

}  // namespace app
