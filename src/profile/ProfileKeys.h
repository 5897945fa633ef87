// The key table of the player's profile: every key the game keeps in the preference store,
// the type of its value and what it reads as when absent. Key names are in game::Define.
// Tools read the table to write a key by hand with its own type (--set) and to tell a value
// that the game could not use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace profile {

/// How a key's value is stored.
enum class KeyType {
  Int,        ///< a 32-bit integer
  Flag,       ///< an integer read as "equal to 1"
  Moment,     ///< a string: decimal ticks (Ticks.h)
  StageList,  ///< a string: {"items":[stage numbers]}
  Records,    ///< a string: {"items":[records]} (ProfileRecords.h)
  Text,       ///< a string as it stands
};

/// One entry of the key table.
struct KeyInfo {
  std::string name;  ///< the key itself ("STAGE_BONUS_12_N" for a stage's entry)
  KeyType type = KeyType::Int;
  bool clamped = false;  ///< never stored below 0
  size_t records = 0;    ///< the number of records, for a record array
  std::string absent;    ///< what an absent key reads as, in words
};

/// The entry of a key, or nothing for a key the game does not keep. Keys built from a stage
/// number ("STAGE_BONUS_" + n + "_N" / "_P", n from 1) are found too.
std::optional<KeyInfo> FindKey(std::string_view key);

/// The fixed keys of the table, in its order.
const std::vector<KeyInfo>& KeyTable();

/// Reads a value given for a key as the key stores it; false with `problem` when the text is
/// not a value of the key's type (or, for a clamped key, below 0).
bool ParseKeyValue(const KeyInfo& key, std::string_view text, engine::PreferenceValue& value,
                   std::string& problem);

}  // namespace profile
