// Typed reads and writes over the tagged values of a PreferenceStore.
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

// The value at `key` when it holds a T, else `def`: a key of another type reads as absent.
template <typename T, typename D>
T Read(const std::optional<PreferenceValue>& stored, D def) {
  if (stored) {
    if (const T* value = std::get_if<T>(&*stored)) return *value;
  }
  return T(def);
}

}  // namespace

int PreferenceStore::GetInt(std::string_view key, int def) const {
  return Read<int>(Load(key), def);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Store(key, PreferenceValue(std::in_place_type<int>, value));
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  return Read<float>(Load(key), def);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  Store(key, PreferenceValue(std::in_place_type<float>, value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  return Read<std::string>(Load(key), def);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Store(key, PreferenceValue(std::in_place_type<std::string>, value));
}

}  // namespace engine
