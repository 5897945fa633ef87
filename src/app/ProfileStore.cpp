#include "app/ProfileStore.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
      out.notice = "Your saved progress could not be read.\nThe damaged file was kept as\n" +
                   result.asidePath.filename().string() + "\nA new profile was started.";
      engine::log::Error("Profile " + path.string() + " was damaged (" + result.error +
                         "); kept as " + result.asidePath.string());
      break;
    case Status::Failed:
      out.store = std::make_unique<engine::MemoryPreferenceStore>();
      out.notice = "Your progress cannot be saved:\n" + result.error;
      engine::log::Error("Profile " + path.string() + " cannot be opened: " + result.error +
                         "; playing without saving");
      break;
  }
  return out;
}

namespace {
// Removes the notice after a while, in real time (the game may be paused).
class NoticeTimer : public engine::Cloneable<NoticeTimer, engine::Behaviour> {
 public:
  float left = 8;
  void Update() override {
    left -= GetWorld()->UnscaledDeltaTime();
    if (left <= 0) GetNode()->Destroy();
  }
};
}  // namespace

void ShowProfileNotice(engine::World& world, const std::string& notice) {
  if (notice.empty()) return;
  engine::Node* n = world.PersistentRoot().CreateChild("Notice_Profile");
  n->SetLocalPosition(0, 420);
  auto* bg = n->AddComponent<engine::Image>();
  bg->size = {680, 220};
  bg->color = {0.5f, 0.08f, 0.08f, 0.92f};
  bg->shape = engine::ImageShape::RoundedRect;
  auto* t = n->AddComponent<engine::Text>();
  t->text = notice;
  t->fontSize = 28;
  t->outline = true;
  n->AddComponent<NoticeTimer>();
}

}  // namespace app
