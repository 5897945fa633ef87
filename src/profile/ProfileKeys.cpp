/*
 * Describes the stored profile keys and checks values written to them by hand. A key name goes
 * through FindKey, which yields an entry either from the fixed table or built on the spot for a
 * stage's bonus; ParseKeyValue then takes that entry and lets its type, clamp flag and record
 * count decide whether a text is acceptable. The table is the only lasting state, and nothing here
 * reads or writes the store itself.
 */
#include "profile/ProfileKeys.h"

#include <charconv>
#include <limits>

#include "game/field/Define.h"
#include "profile/ProfileRecords.h"
#include "profile/Ticks.h"
#include "util/JsonHelper.h"

namespace profile {
namespace {

using game::Define;

// Builds one table row. The absent text is wording for a reader, such as "fresh goals": no code
// here applies it as a default, so changing it changes only the description.
KeyInfo Key(const char* name, KeyType type, std::string absent, bool clamped = false,
            size_t records = 0) {
  return KeyInfo{name, type, clamped, records, std::move(absent)};
}

// A stage number written as the key writes it: decimal digits, no leading zero.
bool StageNumber(std::string_view text) {
  // Ten characters are enough for the largest int, 2147483647. Refusing a leading zero rules out 0
  // itself and keeps one spelling per stage: "07" would otherwise pass as a key different from
  // "7".
  if (text.empty() || text.size() > 10 || text.front() == '0') return false;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing characters as in "12a", the error code refuses ten-digit
  // numbers too big for an int, and v >= 1 refuses "-5", which from_chars can read.
  return ec == std::errc() && end == text.data() + text.size() && v >= 1;
}

}  // namespace

const std::vector<KeyInfo>& KeyTable() {
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  static const std::vector<KeyInfo> table = {
      Key(Define::KEY_COIN, KeyType::Int, "500", true),
      Key(Define::KEY_SKILL1, KeyType::Int, "2", true),
      Key(Define::KEY_SKILL2, KeyType::Int, "2", true),
      Key(Define::KEY_SKILL3, KeyType::Int, "2", true),
      Key(Define::KEY_SKILL4, KeyType::Int, "2", true),
      Key(Define::KEY_CLEAR_STAGE, KeyType::Int, "0", true),
      Key(Define::KEY_SCORE1_STAGE, KeyType::StageList, "an empty list"),
      Key(Define::KEY_SCORE2_STAGE, KeyType::StageList, "an empty list"),
      Key(Define::KEY_SCORE3_STAGE, KeyType::StageList, "an empty list"),
      Key(Define::KEY_EVENT_STAGE_CLEAR, KeyType::StageList, "an empty list"),
      Key(Define::KEY_BONUS_STACK, KeyType::Int, "0", true),
      Key(Define::KEY_TOTAL_PLAY_COUNT, KeyType::Int, "0"),
      Key(Define::KEY_DAILY_BONUS_DAY, KeyType::Moment, "today 00:00:00 minus 1 second (local)"),
      Key(Define::KEY_DAILY_BONUS_COUNT, KeyType::Int, "0"),
      Key(Define::KEY_DAILY_GIFT_DAY, KeyType::Moment, "today 00:00:00 minus 1 second (local)"),
      Key(Define::KEY_CONNECT_BONUS_DAY, KeyType::Moment, "today 00:00:00 (local)"),
      Key(Define::KEY_CONNECT_BONUS, KeyType::Records, "fresh goals", false, kConnectBonusCount),
      Key(Define::KEY_DAILY_MISSION_DAY, KeyType::Moment, "today 00:00:00 (local)"),
      Key(Define::KEY_DAILY_MISSION, KeyType::Records, "fresh missions", false, kDailyMissionCount),
      Key(Define::KEY_ACHIEVEMENT, KeyType::Records, "fresh progress", false, kAchievementCount),
      Key(Define::KEY_ACHIEVEMENT_DAY, KeyType::Moment, "now minus 1 tick (local)"),
      Key(Define::KEY_REWARD_TIME_SKILL1, KeyType::Moment, "now (UTC)"),
      Key(Define::KEY_REWARD_TIME_SKILL2, KeyType::Moment, "now (UTC)"),
      Key(Define::KEY_REWARD_TIME_SKILL3, KeyType::Moment, "now (UTC)"),
      Key(Define::KEY_REWARD_TIME_SKILL4, KeyType::Moment, "now (UTC)"),
      Key(Define::KEY_REWARD_TIME_COIN, KeyType::Moment, "now (UTC)"),
      Key(Define::KEY_MUSIC_ON, KeyType::Flag, "1"),
      Key(Define::KEY_SOUND_FX_ON, KeyType::Flag, "1"),
      Key(Define::KEY_VIBRATION_ON, KeyType::Flag, "1"),
      Key(Define::KEY_NOTIFICATION_ON, KeyType::Flag, "0"),
      Key(Define::KEY_COLOR_BLIND_ON, KeyType::Flag, "0"),
      Key(Define::KEY_LAUNCH_COUNT, KeyType::Int, "0"),
      Key(Define::KEY_TERM_ACCEPT, KeyType::Flag, "0"),
      Key(Define::KEY_FIRST_OPEN, KeyType::Text, "\"\""),
      Key(Define::KEY_FIRST_INSTALL, KeyType::Text, "absent"),
      Key(Define::KEY_STRICT_RETENTION_DAY1, KeyType::Flag, "absent"),
      Key(Define::KEY_STRICT_RETENTION_DAY2, KeyType::Flag, "absent"),
      Key(Define::KEY_STRICT_RETENTION_DAY3, KeyType::Flag, "absent"),
      Key(Define::KEY_STRICT_RETENTION_DAY7, KeyType::Flag, "absent"),
      Key(Define::KEY_GAME_CENTER_FAIL, KeyType::Flag, "0"),
      Key(Define::KEY_LANGUAGE, KeyType::Text, "absent (the device's language)"),
  };
  return table;
}

std::optional<KeyInfo> FindKey(std::string_view key) {
  for (const KeyInfo& k : KeyTable())
    if (k.name == key) return k;
  const std::string_view prefix = Define::KEY_STAGE_BONUS;
  // The 2 is the length of "_N" or "_P". Requiring more than prefix plus 2 leaves at least one
  // character for the number and keeps the unsigned subtraction below from wrapping.
  // "STAGE_BONUS_12_N" has 16 characters: 16 - 12 - 2 = 2, so "12" is tested.
  if (key.size() > prefix.size() + 2 && key.substr(0, prefix.size()) == prefix &&
      (key.ends_with("_N") || key.ends_with("_P")) &&
      StageNumber(key.substr(prefix.size(), key.size() - prefix.size() - 2)))
    return KeyInfo{std::string(key), KeyType::Int, false, 0, "0"};
  return std::nullopt;
}

// On failure only the problem text is set and the value stays untouched; on success the reverse
// holds. Number types return from inside the switch, while the string types break out to the
// shared store at the end.
bool ParseKeyValue(const KeyInfo& key, std::string_view text, engine::PreferenceValue& value,
                   std::string& problem) {
  switch (key.type) {
    case KeyType::Int:
    // A flag accepts any int, not just 0 and 1; a 2 is stored as given and, being unequal to 1,
    // reads as off.
    case KeyType::Flag: {
      int v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        problem = key.name + " holds a whole number (-2147483648 to 2147483647), not '" +
                  std::string(text) + "'";
        return false;
      }
      // A negative number for a clamped key is refused, not raised to 0, so "-1" for the coin key
      // reports a problem.
      if (key.clamped && v < 0) {
        problem = key.name + " is never below 0";
        return false;
      }
      value.emplace<int>(v);
      return true;
    }
    case KeyType::Moment:
      // The parsed moment serves only as a check; the text itself is what gets stored.
      if (!ParseTicks(text)) {
        problem = key.name + " holds a moment: 100-ns ticks since 0001-01-01 in decimal digits";
        return false;
      }
      break;
    case KeyType::StageList: {
      util::JsonReadReport report;
      util::JsonToList<int>(text, &report);
      // The exact text {} passes whatever the report says; any other text must parse without an
      // error.
      if (text != "{}" && (!report.parsed || !report.error.empty())) {
        problem = key.name + " holds a list of stages like {\"items\":[3,5,9]}";
        return false;
      }
      break;
    }
    case KeyType::Records: {
      std::string why;
      // The key's name picks the decoder, and any name but the first two is decoded as
      // achievements, so a new record key needs its own branch here. The decoded records are
      // dropped; only success and the reason matter.
      bool ok = key.name == Define::KEY_CONNECT_BONUS
                    ? DecodeConnectBonus(text, key.records, &why).has_value()
                : key.name == Define::KEY_DAILY_MISSION
                    ? DecodeDailyMission(text, key.records, &why).has_value()
                    : DecodeAchievement(text, key.records, &why).has_value();
      if (!ok) {
        problem = key.name + " holds " + std::to_string(key.records) +
                  " records in {\"items\":[...]}: " + why;
        return false;
      }
      break;
    }
    case KeyType::Text:
      break;
  }
  // Moments, lists, records and plain text are stored exactly as given, without being re-encoded.
  value.emplace<std::string>(text);
  return true;
}

}  // namespace profile
