// A claim cut short by the process being killed never pays twice. Each claim is played in a
// child process on the player's profile file, which is killed at once after one write of the
// claim: the write that marks the reward taken, or the write of the coins it pays. The game
// started again on the profile finds the reward taken and pays nothing more; whatever the
// kill cut off, the prize was paid at most once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "AppWorld.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/prefs/TempDir.h"
#include "profile/Moments.h"
#include "profile/ProfileRecords.h"

namespace app {
namespace {

using profile::GameData;
using profile::Ticks;

// 2027-03-01 12:00:00 local, nine hours ahead of UTC.
constexpr Ticks kNoonLocal = 639394992000000000;
constexpr int64_t kOffset = 9 * 3600;
constexpr int kCoins = 1000;

// Passes everything to the profile file; once armed, the process dies right after the
// armed key is written.
class KillAfterWrite : public engine::PreferenceStore {
 public:
  explicit KillAfterWrite(engine::PreferenceStore& inner) : inner_(inner) {}
  std::string armed;

 protected:
  std::optional<engine::PreferenceValue> Load(std::string_view key) const override {
    return inner_.GetValue(key);
  }
  void Store(std::string_view key, const engine::PreferenceValue& value) override {
    inner_.SetValue(key, value);
    if (!armed.empty() && key == armed) raise(SIGKILL);
  }
  bool Contains(std::string_view key) const override { return inner_.HasKey(key); }
  void Erase(std::string_view key) override { inner_.DeleteKey(key); }
  void EraseAll() override { inner_.DeleteAll(); }

 private:
  engine::PreferenceStore& inner_;
};

struct Claim {
  const char* what;
  std::function<void(engine::PreferenceStore&)> ready;  ///< a reward waiting to be claimed
  const char* claimKey;                                 ///< the write that marks it taken
  std::function<bool(GameData&)> claim;
  std::function<bool(engine::PreferenceStore&)> taken;  ///< the stored mark
};

void PrintTo(const Claim& c, std::ostream* os) {
  *os << c.what;
}

constexpr Ticks kMidnight = kNoonLocal - 12 * 3600 * profile::kTicksPerSecond;
// The last tick of the day, as the day's records keep it.
std::string TodaysKey() {
  return std::to_string(kMidnight + profile::kTicksPerDay - 1);
}
// The last second of the day, as the once-a-day rewards keep it.
std::string TodaysLastSecond() {
  return std::to_string(kMidnight + profile::kTicksPerDay - profile::kTicksPerSecond);
}

const Claim kClaims[] = {
    {"a daily mission",
     [](engine::PreferenceStore& s) {
       s.SetString("DAILY_MISSION_DAY", TodaysKey());
       s.SetString(
           "DAILY_MISSION",
           R"({"items":[{"mission":3,"prize":0,"target":10,"current":10,"isCleared":true,"isClaimed":false},)"
           R"({"mission":4,"prize":2,"target":20,"current":0,"isCleared":false,"isClaimed":false},)"
           R"({"mission":2,"prize":4,"target":20000,"current":0,"isCleared":false,"isClaimed":false},)"
           R"({"mission":0,"prize":1,"target":3,"current":1,"isCleared":false,"isClaimed":false}]})");
     },
     "DAILY_MISSION", [](GameData& g) { return g.ClaimDailyMission(0); },
     [](engine::PreferenceStore& s) {
       auto m = profile::DecodeDailyMission(s.GetString("DAILY_MISSION"), 4);
       return m && (*m)[0].isClaimed;
     }},
    {"a play-time goal",
     [](engine::PreferenceStore& s) {
       s.SetString("CONNECT_BONUS_DAY", TodaysKey());
       std::vector<profile::ConnectBonus> rows;
       for (int i = 0; i < 6; ++i) rows.push_back(profile::ConnectBonus::ForMinute(i));
       rows[0].current = 5;
       rows[0].isCleared = true;
       s.SetString("CONNECT_BONUS", profile::EncodeRecords(rows));
     },
     "CONNECT_BONUS", [](GameData& g) { return g.ClaimConnectBonus(0); },
     [](engine::PreferenceStore& s) {
       auto rows = profile::DecodeConnectBonus(s.GetString("CONNECT_BONUS"), 6);
       return rows && (*rows)[0].isClaimed;
     }},
    {"an achievement level",
     [](engine::PreferenceStore& s) {
       std::vector<profile::Achievement_Progress> a;
       for (int k = 0; k < 6; ++k)
         a.push_back({static_cast<profile::Achievement_Mission>(k), 0, 0});
       a[0].current = 600;
       s.SetString("ACHIEVEMENT", profile::EncodeRecords(a));
     },
     "ACHIEVEMENT", [](GameData& g) { return g.ClaimAchievement(0); },
     [](engine::PreferenceStore& s) {
       auto a = profile::DecodeAchievement(s.GetString("ACHIEVEMENT"), 6);
       return a && (*a)[0].nextIdx == 1;
     }},
    {"the daily bonus", [](engine::PreferenceStore&) {}, "DAILY_BONUS_DAY",
     [](GameData& g) { return g.ClaimDailyBonus(false); },
     [](engine::PreferenceStore& s) {
       return s.GetInt("DAILY_BONUS_COUNT") == 1 &&
              s.GetString("DAILY_BONUS_DAY") == TodaysLastSecond();
     }},
    {"the daily gift", [](engine::PreferenceStore&) {}, "DAILY_GIFT_DAY",
     [](GameData& g) { return g.ClaimDailyGift(); },
     [](engine::PreferenceStore& s) {
       return s.GetString("DAILY_GIFT_DAY") == TodaysLastSecond();
     }},
};

// The game on the profile file: past the tutorial, at noon of the test's day.
void StartGame(testing::AppWorld& a, engine::PreferenceStore& store) {
  GameData::SetStore(a.world, &store);
  profile::ProfileClock::Of(a.world).SetFixed(kNoonLocal - kOffset * profile::kTicksPerSecond,
                                              kOffset);
  a.gd().StartRewardProgrammes();
  // The day keys read once, as the menu does (a first read writes the key's default).
  a.gd().DailyBonusDay();
  a.gd().GiftBonusDay();
}

class RewardClaimKillTest
    : public ::testing::TestWithParam<std::tuple<Claim, bool /* kill at the payment */>> {};

TEST_P(RewardClaimKillTest, AClaimCutShortNeverPaysTwice) {
  const Claim& c = std::get<0>(GetParam());
  const bool atPayment = std::get<1>(GetParam());
  engine::test::TempDir dir;
  const auto path = dir.Path() / "profile.db";
  {
    auto s = engine::SqlitePreferenceStore::Open(path).store;
    ASSERT_TRUE(s);
    s->SetInt("COIN", kCoins);
    s->SetString("SCORE3_STAGE", R"({"items":[1,2,3,4,5,6,7]})");
    c.ready(*s);
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto opened = engine::SqlitePreferenceStore::Open(path);
    if (!opened.store) _exit(3);
    KillAfterWrite store(*opened.store);
    testing::AppWorld a;
    StartGame(a, store);
    store.armed = atPayment ? "COIN" : c.claimKey;
    c.claim(a.gd());
    _exit(4);  // the armed write never came
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto opened = engine::SqlitePreferenceStore::Open(path);
  ASSERT_TRUE(opened.store) << opened.error;
  engine::PreferenceStore& s = *opened.store;
  EXPECT_TRUE(c.taken(s)) << "the reward was stored as taken before it was paid";
  const int paid = s.GetInt("COIN") - kCoins;
  EXPECT_EQ(paid > 0, atPayment) << "paid " << paid;
  // Started again the same day: nothing left to claim, nothing paid.
  testing::AppWorld a;
  StartGame(a, s);
  EXPECT_FALSE(c.claim(a.gd()));
  EXPECT_EQ(s.GetInt("COIN") - kCoins, paid);
}

INSTANTIATE_TEST_SUITE_P(Claims, RewardClaimKillTest,
                         ::testing::Combine(::testing::ValuesIn(kClaims), ::testing::Bool()));

}  // namespace
}  // namespace app
