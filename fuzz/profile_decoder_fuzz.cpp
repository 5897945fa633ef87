// Fuzzes the readers of the profile's stored texts with arbitrary bytes: the record arrays of
// the reward programmes (for every record count), tick texts, and a value given for each key
// of the key table. No crash, no exception; a record array that reads writes back compactly
// and reads again unchanged, a tick text that reads writes back and reads again unchanged,
// and a value the key table takes for a record array is one its reader takes.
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
