// In-memory preference store.
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::optional<PreferenceValue> MemoryPreferenceStore::Load(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Hands out a copy, so later writes do not affect it.
  return it->second;
}

void MemoryPreferenceStore::Store(std::string_view key, const PreferenceValue& value) {
  // An owned key string is built only for a new key; assigning to an existing one also switches
  // the stored type.
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
}

bool MemoryPreferenceStore::Contains(std::string_view key) const {
  return values_.contains(key);
}

void MemoryPreferenceStore::Erase(std::string_view key) {
  // Erasing by iterator avoids building a std::string for the key.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::EraseAll() {
  values_.clear();
}

}  // namespace engine
