// Fuzzes the readers of the profile's stored texts with arbitrary bytes: the record arrays of
// the reward programmes (for every record count), tick texts, and a value given for each key
// of the key table. No crash, no exception; a record array that reads writes back compactly
// and reads again unchanged, a tick text that reads writes back and reads again unchanged,
// and a value the key table takes for a record array is one its reader takes. Records the
// reward programmes would use are then played on: progress reports of every kind with
// amounts taken from the input, claims and targets of every level reached, each step keeping
// the records ones the programme would use (progress within its target, counters never
// negative, no overflow).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ProfileKeys.h"
#include "profile/ProfileRecords.h"
#include "profile/Ticks.h"
#include "profile/rewards/RewardRules.h"

namespace {

template <class T, class Decode>
void CheckRecords(std::string_view text, size_t count, Decode decode) {
  std::string problem;
  const auto records = decode(text, count, &problem);
  if (!records) {
    if (problem.empty()) std::abort();  // a refusal always says why
    return;
  }
  if (records->size() != count) std::abort();
  const std::string written = profile::EncodeRecords(*records);
  if (written.find(' ') != std::string::npos || written.find('\n') != std::string::npos)
    std::abort();
  const auto reread = decode(written, count, nullptr);
  if (!reread || *reread != *records || profile::EncodeRecords(*reread) != written) std::abort();
}

void CheckTicks(std::string_view text) {
  const auto ticks = profile::ParseTicks(text);
  if (!ticks) return;
  if (profile::ParseTicks(profile::TicksText(*ticks)) != ticks) std::abort();
  // The day a moment falls on starts at or before it (the first day of the range aside).
  if (profile::StartOfDay(*ticks) > *ticks &&
      *ticks >= std::numeric_limits<profile::Ticks>::min() + profile::kTicksPerDay)
    std::abort();
}

// Amounts for the progress reports, from the input's bytes (any sign and size).
long long Amount(std::string_view text, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8 && at + i < text.size(); ++i)
    v = (v << 8) | static_cast<unsigned char>(text[at + i]);
  return static_cast<long long>(v);
}

void PlayMissions(std::string_view text) {
  auto missions = profile::DecodeDailyMission(text, profile::kDailyMissionCount);
  if (!missions || !profile::rewards::SoundMissions(*missions)) return;
  int sets = 0;
  for (int kind = 0; kind <= 7; ++kind) {
    const auto report = profile::rewards::AdvanceMissions(
        *missions, static_cast<profile::DailyMission_Mission>(kind), Amount(text, kind));
    if (report.notices < 0 || report.notices > 2) std::abort();
    sets += report.allCleared ? 1 : 0;
    if (!profile::rewards::SoundMissions(*missions)) std::abort();
  }
  if (sets > 1) std::abort();  // one daily set a day
  for (const profile::DailyMission& m : *missions) profile::rewards::PaymentOf(m.prize);
}

void PlayAchievements(std::string_view text) {
  auto records = profile::DecodeAchievement(text, profile::kAchievementCount);
  if (!records || !profile::rewards::SoundAchievements(*records)) return;
  for (size_t k = 0; k < records->size(); ++k) {
    profile::Achievement_Progress& r = (*records)[k];
    profile::rewards::AdvanceAchievement(r, Amount(text, k));
    // Claims one level at a time while the counter covers them (a bounded number here).
    for (int claims = 0;
         claims < 64 && profile::rewards::AchievementReady(r) && r.nextIdx < INT32_MAX; ++claims) {
      profile::rewards::PaymentOf(profile::rewards::AchievementPrize(r.nextIdx));
      ++r.nextIdx;
    }
    if (profile::rewards::AchievementTarget(r.mission, r.nextIdx) < 0) std::abort();
  }
  if (!profile::rewards::SoundAchievements(*records)) std::abort();
}

void PlayConnectBonus(std::string_view text) {
  auto rows = profile::DecodeConnectBonus(text, profile::kConnectBonusCount);
  if (!rows || !profile::rewards::SoundConnectBonus(*rows)) return;
  for (int minute = 0; minute < 130; ++minute) profile::rewards::AdvanceConnectBonus(*rows);
  if (!profile::rewards::SoundConnectBonus(*rows)) std::abort();
  for (const profile::ConnectBonus& r : *rows)
    if (!r.isCleared) std::abort();  // 120 minutes reach every goal
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Each reader with the number of records its key keeps, and with one.
  for (size_t count : {size_t(1), profile::kConnectBonusCount})
    CheckRecords<profile::ConnectBonus>(text, count, profile::DecodeConnectBonus);
  for (size_t count : {size_t(1), profile::kDailyMissionCount})
    CheckRecords<profile::DailyMission>(text, count, profile::DecodeDailyMission);
  for (size_t count : {size_t(1), profile::kAchievementCount})
    CheckRecords<profile::Achievement_Progress>(text, count, profile::DecodeAchievement);
  CheckTicks(text);
  PlayMissions(text);
  PlayAchievements(text);
  PlayConnectBonus(text);
  // A value given by hand for a key of each type.
  for (const char* name : {"COIN", "IsMusicOn", "DAILY_BONUS_DAY", "SCORE1_STAGE", "CONNECT_BONUS",
                           "DAILY_MISSION", "ACHIEVEMENT", "FirstOpen"}) {
    const auto key = profile::FindKey(name);
    if (!key) std::abort();
    engine::PreferenceValue value;
    std::string problem;
    if (!profile::ParseKeyValue(*key, text, value, problem)) {
      if (problem.empty()) std::abort();
      continue;
    }
    const bool records =
        key->name == "CONNECT_BONUS"   ? profile::DecodeConnectBonus(text, key->records).has_value()
        : key->name == "DAILY_MISSION" ? profile::DecodeDailyMission(text, key->records).has_value()
        : key->name == "ACHIEVEMENT"   ? profile::DecodeAchievement(text, key->records).has_value()
                                       : true;
    if (!records) std::abort();
  }
  return 0;
}
