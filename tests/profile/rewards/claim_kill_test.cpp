// A claim is recorded before it pays: a game killed between the two (here, by the store the
// moment the record is written) pays nothing more after the restart. A copy of the game in a
// child process claims on a profile file and dies; the test then opens the same file, looks,
// and claims again.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/MenuScript.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "profile/GameData.h"
#include "profile/rewards/BonusStackPopup.h"
#include "profile/rewards/RewardWorld.h"
#include "profile/rewards/StageBonusPopup.h"

namespace profile {
namespace {

namespace fs = std::filesystem;
using test::RewardWorld;

// A store that dies the moment a key is written for the n-th time (after the write).
class DyingStore : public engine::PreferenceStore {
 public:
  DyingStore(engine::PreferenceStore& inner, std::string key, int nth)
      : inner_(inner), key_(std::move(key)), left_(nth) {}

 protected:
  std::optional<engine::PreferenceValue> Load(std::string_view key) const override {
    return inner_.GetValue(key);
  }
  void Store(std::string_view key, const engine::PreferenceValue& value) override {
    inner_.SetValue(key, value);
    if (key == key_ && --left_ == 0) raise(SIGKILL);
  }
  bool Contains(std::string_view key) const override { return inner_.HasKey(key); }
  void Erase(std::string_view key) override { inner_.DeleteKey(key); }
  void EraseAll() override { inner_.DeleteAll(); }

 private:
  engine::PreferenceStore& inner_;
  std::string key_;
  int left_;
};

struct Death {
  const char* name;
  const char* key;  // the store dies on its write …
  int nth;          // … the n-th time
  // Sets the profile up, then claims (in the child).
  std::function<void(RewardWorld&)> claim;
  // Looks at the profile after the death (in the parent), then claims again.
  std::function<void(RewardWorld&, engine::PreferenceStore&)> after;
};

void ClaimTrack(RewardWorld& w) {
  w.OpenMenu();
  app::MenuScript::CallStageBonusPopup();
  w.Frames(1);
  if (auto* p = w.TopAs<StageBonusPopup>()) p->Claim_StageBonus(10, false);
}

void ClaimStack(RewardWorld& w) {
  w.OpenMenu();
  app::MenuScript::CallBonusStackPopup();
  w.Frames(1);
  if (auto* p = w.TopAs<BonusStackPopup>()) p->ClaimBonus_Normal();
}

const Death kDeaths[] = {
    {"StageBonusMarkedNotPaid", "STAGE_BONUS_10_P", 1, ClaimTrack,
     [](RewardWorld& w, engine::PreferenceStore& profile) {
       EXPECT_EQ(profile.GetInt("STAGE_BONUS_10_P"), 456);
       EXPECT_EQ(profile.GetInt("COIN"), 0);
       ClaimTrack(w);
       w.Frames(60);
       EXPECT_EQ(w.gd().Coin(), 0);
     }},
    {"StackLoweredNotPaid", "BONUS_STACK", 1, ClaimStack,
     [](RewardWorld& w, engine::PreferenceStore& profile) {
       EXPECT_EQ(profile.GetInt("BONUS_STACK"), 7);
       EXPECT_EQ(profile.GetInt("COIN"), 0);
       ClaimStack(w);
       w.Frames(300);
       EXPECT_EQ(w.gd().Coin(), 0);
       EXPECT_EQ(w.gd().BonusStack(), 7);
     }},
    {"StackCutAfterItsFirstPayment", "COIN", 1, ClaimStack,
     [](RewardWorld& w, engine::PreferenceStore& profile) {
       EXPECT_EQ(profile.GetInt("BONUS_STACK"), 7);
       EXPECT_EQ(profile.GetInt("COIN"), 60);
       ClaimStack(w);
       w.Frames(300);
       EXPECT_EQ(w.gd().Coin(), 60);
     }},
};

class ClaimKillTest : public ::testing::TestWithParam<Death> {
 protected:
  ClaimKillTest() {
    std::string pattern = (fs::temp_directory_path() / "volley-claims-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
  }
  ~ClaimKillTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Profile() const { return dir_ / "profile.db"; }
  fs::path dir_;
};

TEST_P(ClaimKillTest, NothingIsPaidTwiceAfterARestart) {
  const Death& death = GetParam();
  {
    auto s = engine::SqlitePreferenceStore::Open(Profile()).store;
    ASSERT_NE(s, nullptr);
    s->SetInt("COIN", 0);
    s->SetInt("BONUS_STACK", 37);
    s->SetString("SCORE1_STAGE", "{\"items\":[10]}");
    s->SetString("DAILY_BONUS_DAY", "9000000000000000000");
    s->SetString("DAILY_GIFT_DAY", "9000000000000000000");
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto opened = engine::SqlitePreferenceStore::Open(Profile());
    if (!opened.store) _exit(3);
    DyingStore dying(*opened.store, death.key, death.nth);
    RewardWorld w;
    GameData::SetStore(w.world, &dying);
    death.claim(w);
    w.Frames(600);
    _exit(4);  // never killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // The restart: the same profile file.
  auto opened = engine::SqlitePreferenceStore::Open(Profile());
  ASSERT_NE(opened.store, nullptr) << opened.error;
  RewardWorld w;
  GameData::SetStore(w.world, opened.store.get());
  death.after(w, *opened.store);
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimKillTest, ::testing::ValuesIn(kDeaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace profile
