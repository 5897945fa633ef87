// The profile store that plays on a copy while another copy of the game has the file: what
// the copy starts from, that it keeps trying, and what reaches the file once it is free:
// the changes made meanwhile, except where the other copy saved the same key.
#include "engine/prefs/RetryingPreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ProfileHolder.h"
#include "TempDir.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
constexpr std::chrono::milliseconds kNoWait{0};

class RetryingPreferenceStoreTest : public ::testing::Test {
 protected:
  RetryingPreferenceStoreTest() { log::SetConsole(false); }
  ~RetryingPreferenceStoreTest() override { log::SetConsole(true); }
  fs::path Profile() const { return dir_.Path() / "profile.db"; }

  // The file's value of `key` as another opener reads it (none when absent).
  std::optional<PreferenceValue> InFile(const std::string& key) {
    auto reader = SqlitePreferenceStore::OpenReadOnly(Profile());
    EXPECT_TRUE(reader.store) << reader.error;
    if (!reader.store) return std::nullopt;
    return reader.store->GetValue(key);
  }

 private:
  TempDir dir_;
};

// What taking the profile does to a key.
enum class Merge { None, Written, Kept };

// One key's story: what the file held when the game started, what this copy did to it, and
// what the copy that had the file saved meanwhile.
struct KeyCase {
  const char* key;
  std::optional<PreferenceValue> atStart;  // none: absent
  std::optional<PreferenceValue> here;     // none: left alone (or deleted, with `deleted`)
  bool deleted;
  std::optional<PreferenceValue> there;  // none: the other copy left it alone
  std::optional<PreferenceValue> after;  // the file once the profile is taken
  Merge merge;                           // Kept: the other copy's value stood over this one's
};

const std::vector<KeyCase>& KeyCases() {
  using V = PreferenceValue;
  static const std::vector<KeyCase> cases = {
      {"COIN", V(500), V(650), false, {}, V(650), Merge::Written},  // only here
      {"SKILL1", V(2), {}, false, V(7), V(7), Merge::None},         // only there
      {"SKILL2", V(2), V(3), false, V(4), V(4), Merge::Kept},       // in both
      {"SKILL3", V(2), {}, true, {}, {}, Merge::Written},           // deleted here
      {"SKILL4", V(2), {}, true, V(5), V(5), Merge::Kept},          // deleted here, saved there
      {"FirstOpen", {}, V("2024-05-01"), false, {}, V("2024-05-01"), Merge::Written},
      {"CLEAR_STAGE", {}, V(1), false, V(2), V(2), Merge::Kept},    // new in both
      {"BONUS_STACK", V(1), V(3), false, V(3), V(3), Merge::None},  // the same change in both
      {"VOLUME", V(0.5f), V(0.25f), false, {}, V(0.25f), Merge::Written},
      {"SCORE1_STAGE",
       V("{}"),
       V("{\"items\":[1]}"),
       false,
       {},
       V("{\"items\":[1]}"),
       Merge::Written},
  };
  return cases;
}

TEST_F(RetryingPreferenceStoreTest, PlaysOnACopyUntilTheFileIsFreeThenKeepsWhatTheOtherSaved) {
  auto other = SqlitePreferenceStore::Open(Profile());
  ASSERT_TRUE(other.store) << other.error;
  for (const KeyCase& c : KeyCases())
    if (c.atStart) other.store->SetValue(c.key, *c.atStart);

  auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
  EXPECT_FALSE(report.taken);
  EXPECT_TRUE(report.inUse);
  EXPECT_FALSE(store->Saving());
  // The copy starts from the file as it was.
  for (const KeyCase& c : KeyCases()) EXPECT_EQ(store->GetValue(c.key), c.atStart) << c.key;

  for (const KeyCase& c : KeyCases()) {
    if (c.here) store->SetValue(c.key, *c.here);
    if (c.deleted) store->DeleteKey(c.key);
  }
  for (const KeyCase& c : KeyCases())
    if (c.there) other.store->SetValue(c.key, *c.there);
  // Nothing of the copy's reaches the file while the other copy has it.
  EXPECT_FALSE(store->TryTake().taken);
  EXPECT_EQ(store->GetInt("COIN"), 650);
  EXPECT_EQ(other.store->GetInt("COIN"), 500);

  other.store.reset();
  auto taken = store->TryTake();
  ASSERT_TRUE(taken.taken) << taken.error;
  EXPECT_TRUE(store->Saving());
  std::vector<std::string> kept;
  int written = 0;
  for (const KeyCase& c : KeyCases()) {
    EXPECT_EQ(InFile(c.key), c.after) << c.key;
    EXPECT_EQ(store->GetValue(c.key), c.after) << c.key;
    if (c.merge == Merge::Kept) kept.push_back(c.key);
    if (c.merge == Merge::Written) ++written;
  }
  std::sort(kept.begin(), kept.end());
  std::sort(taken.kept.begin(), taken.kept.end());
  EXPECT_EQ(taken.kept, kept);
  EXPECT_EQ(taken.written, written);

  // From now on every change is saved at once.
  store->SetInt("COIN", 700);
  EXPECT_EQ(InFile("COIN"), PreferenceValue(700));
  EXPECT_TRUE(store->TryTake().taken);
}

TEST_F(RetryingPreferenceStoreTest, AFreeFileIsTakenAtOnce) {
  auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
  EXPECT_TRUE(report.taken) << report.error;
  EXPECT_EQ(report.status, SqlitePreferenceStore::OpenStatus::CreatedNew);
  store->SetInt("COIN", 5);
  EXPECT_EQ(InFile("COIN"), PreferenceValue(5));
}

// A file nobody could even read (another program keeps readers out): every key it holds
// is taken to be saved progress and stands; keys it lacks get this copy's value.
TEST_F(RetryingPreferenceStoreTest, WhenNothingCouldBeReadTheFilesKeysStand) {
  SqlitePreferenceStore::Open(Profile()).store->SetInt("COIN", 9);
  ExclusiveHolder other(Profile());
  ASSERT_TRUE(other.Holding()) << other.Error();

  auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
  EXPECT_FALSE(report.taken);
  EXPECT_FALSE(store->HasKey("COIN"));
  store->SetInt("COIN", 1);
  store->SetInt("SKILL1", 3);
  EXPECT_FALSE(store->TryTake().taken);
  other.Release();

  auto taken = store->TryTake();
  ASSERT_TRUE(taken.taken) << taken.error;
  EXPECT_EQ(taken.kept, std::vector<std::string>{"COIN"});
  EXPECT_EQ(InFile("COIN"), PreferenceValue(9));
  EXPECT_EQ(InFile("SKILL1"), PreferenceValue(3));
}

TEST_F(RetryingPreferenceStoreTest, DeleteAllOnTheCopyDeletesWhatTheOtherLeftAlone) {
  auto other = SqlitePreferenceStore::Open(Profile());
  other.store->SetInt("COIN", 500);
  other.store->SetInt("SKILL1", 2);
  auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
  ASSERT_FALSE(report.taken);
  store->SetInt("NEW", 1);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("COIN"));
  other.store->SetInt("SKILL1", 4);
  other.store.reset();
  ASSERT_TRUE(store->TryTake().taken);
  EXPECT_EQ(InFile("COIN"), std::nullopt);
  EXPECT_EQ(InFile("NEW"), std::nullopt);
  EXPECT_EQ(InFile("SKILL1"), PreferenceValue(4));
}

// The file is gone, or ruined, by the time it is free: the whole copy is written into the
// fresh one, what the copy started from included.
TEST_F(RetryingPreferenceStoreTest, AFileMadeAfreshReceivesTheWholeCopy) {
  using Status = SqlitePreferenceStore::OpenStatus;
  struct Case {
    const char* name;
    bool ruin;  // false: deleted
    Status status;
  };
  for (const Case& c : {Case{"deleted", false, Status::CreatedNew},
                        Case{"ruined", true, Status::RecoveredFromCorrupt}}) {
    SCOPED_TRACE(c.name);
    auto other = SqlitePreferenceStore::Open(Profile());
    ASSERT_TRUE(other.store) << other.error;
    other.store->SetInt("COIN", 500);
    other.store->SetInt("SKILL1", 2);
    auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
    ASSERT_FALSE(report.taken);
    store->SetInt("SKILL1", 3);
    other.store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(test::WithSuffix(Profile(), suffix));
    if (c.ruin) test::WriteBytes(Profile(), std::string(8192, '\x5a'));

    auto taken = store->TryTake();
    ASSERT_TRUE(taken.taken) << taken.error;
    EXPECT_EQ(taken.status, c.status);
    EXPECT_TRUE(taken.kept.empty());
    EXPECT_EQ(InFile("COIN"), PreferenceValue(500));
    EXPECT_EQ(InFile("SKILL1"), PreferenceValue(3));
    store.reset();
    for (const auto& entry : fs::directory_iterator(Profile().parent_path()))
      if (entry.path().filename() != "profile.db.lock") fs::remove(entry.path());
  }
}

// Two processes, as two copies of the game: the second plays while the first has the
// profile, and saves what it played once the first is gone (even killed).
TEST_F(RetryingPreferenceStoreTest, ASecondCopySavesOnceTheFirstIsGone) {
  const pid_t pid = HoldProfileInChild(Profile());
  ASSERT_GT(pid, 0);

  auto [store, report] = RetryingPreferenceStore::Open(Profile(), kNoWait);
  EXPECT_FALSE(report.taken);
  EXPECT_TRUE(report.inUse);
  EXPECT_EQ(store->GetInt("COIN"), 34);
  store->SetInt("TOTAL_PLAY_COUNT", 1);
  store->SetInt("COIN", 40);
  EXPECT_FALSE(store->TryTake().taken);

  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  auto taken = store->TryTake();
  ASSERT_TRUE(taken.taken) << taken.error;
  EXPECT_EQ(taken.written, 2);
  EXPECT_TRUE(taken.kept.empty());
  store.reset();
  auto again = SqlitePreferenceStore::Open(Profile());
  ASSERT_TRUE(again.store) << again.error;
  EXPECT_EQ(again.store->GetInt("COIN"), 40);
  EXPECT_EQ(again.store->GetInt("TOTAL_PLAY_COUNT"), 1);
}

}  // namespace
}  // namespace engine
