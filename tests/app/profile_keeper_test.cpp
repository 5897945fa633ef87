// The game while another copy has the profile: a small notice stays on screen, the profile
// is tried again every few seconds of real time and at every scene change, and once it is
// taken the notice goes, the player is told, and what was played meanwhile is in the file.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/TempDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "program/ProfileStore.h"

namespace app {
namespace {

using engine::RetryingPreferenceStore;
using engine::SqlitePreferenceStore;

constexpr double kDt = 1.0 / 60;

class ProfileKeeperTest : public ::testing::Test {
 protected:
  ProfileKeeperTest() {
    engine::log::SetConsole(false);
    world_.Scenes().Register("Game", [](engine::World&, engine::Node&) {});
    other_ = SqlitePreferenceStore::Open(Profile()).store;
    other_->SetInt("COIN", 300);
    auto [store, report] = RetryingPreferenceStore::Open(Profile(), std::chrono::milliseconds(0));
    EXPECT_FALSE(report.taken);
    EXPECT_TRUE(report.inUse);
    notice_ = ProfileNotice(report, true);
    store_ = std::move(store);
    KeepProfile(world_, *store_);
  }
  ~ProfileKeeperTest() override { engine::log::SetConsole(true); }

  std::filesystem::path Profile() const { return dir_.Path() / "profile.db"; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.RunFrame(kDt, engine::InputFrame{});
  }
  engine::Node* Persistent(const char* name) { return world_.PersistentRoot().Find(name); }
  bool NotSavedShown() {
    engine::Node* n = Persistent("Notice_NotSaved");
    return n && !n->IsDestroyed();
  }

  engine::test::TempDir dir_;
  engine::World world_;
  std::unique_ptr<SqlitePreferenceStore> other_;
  std::unique_ptr<RetryingPreferenceStore> store_;
  std::string notice_;
};

TEST_F(ProfileKeeperTest, TriesEveryFewSecondsAndSavesOnceTheOtherCopyIsGone) {
  EXPECT_NE(notice_.find("another copy of the game"), std::string::npos) << notice_;
  Frames(1);
  ASSERT_TRUE(NotSavedShown());
  EXPECT_EQ(store_->GetInt("COIN"), 300);
  store_->SetInt("COIN", 310);  // a coin picked up while not saving

  // Still held: the notice stays however long the game runs.
  Frames(60 * 12);
  EXPECT_FALSE(store_->Saving());
  EXPECT_TRUE(NotSavedShown());

  other_.reset();
  Frames(static_cast<int>(60 * ProfileKeeper::kRetrySeconds) + 1);
  ASSERT_TRUE(store_->Saving());
  Frames(1);
  EXPECT_FALSE(NotSavedShown());
  engine::Node* told = Persistent("Notice_Profile");
  ASSERT_TRUE(told);
  EXPECT_NE(told->GetComponent<engine::Text>()->text.find("saved again"), std::string::npos);
  EXPECT_EQ(SqlitePreferenceStore::OpenReadOnly(Profile()).store->GetInt("COIN"), 310);
}

TEST_F(ProfileKeeperTest, ASceneChangeTriesAtOnce) {
  Frames(1);
  other_.reset();
  Frames(10);
  EXPECT_FALSE(store_->Saving());
  world_.Scenes().Load("Game");
  Frames(2);
  EXPECT_TRUE(store_->Saving());
  EXPECT_FALSE(NotSavedShown());
}

// The profile's log is folded at the quiet moments only: a scene change, the game put away.
TEST(ProfileUpkeepTest, FoldsTheLogAtSceneChangesAndWhenPutAwayOnly) {
  engine::log::SetConsole(false);
  engine::test::TempDir dir;
  auto opened = SqlitePreferenceStore::Open(dir.Path() / "profile.db");
  ASSERT_TRUE(opened.store);
  SqlitePreferenceStore& store = *opened.store;
  engine::World world;
  world.Scenes().Register("Game", [](engine::World&, engine::Node&) {});
  KeepProfileTidy(world, store);
  auto frame = [&](bool paused = false) {
    engine::InputFrame in;
    in.paused = paused;
    world.RunFrame(kDt, in);
  };
  for (int i = 0; i < 50; ++i) {
    store.SetInt("COIN", i);
    frame();
  }
  EXPECT_GE(store.LogPages(), 50) << "folded during play";

  world.Scenes().Load("Game");
  frame();  // the scene is loaded at the end of this frame
  frame();
  EXPECT_LE(store.LogPages(), 1);

  for (int i = 0; i < 20; ++i) store.SetInt("COIN", i);
  frame();
  EXPECT_GE(store.LogPages(), 20);
  frame(true);
  EXPECT_LE(store.LogPages(), 1);
  EXPECT_EQ(store.GetInt("COIN"), 19);
  engine::log::SetConsole(true);
}

}  // namespace
}  // namespace app
