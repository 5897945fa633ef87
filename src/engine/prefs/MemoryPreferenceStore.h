// A preference store that lives in memory only: for tests, tools, and as the fallback when
// the profile file cannot be opened. Same typed rules as every PreferenceStore.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

/// Preference store kept in a map; forgotten when destroyed.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  /// Every key with its value, in key order.
  std::vector<std::pair<std::string, PreferenceValue>> Entries() const {
    return {values_.begin(), values_.end()};
  }

 protected:
  std::optional<PreferenceValue> Load(std::string_view key) const override;
  void Store(std::string_view key, const PreferenceValue& value) override;
  bool Contains(std::string_view key) const override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

 private:
  // std::less<> lets string_view keys look up without a copy.
  std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace engine
