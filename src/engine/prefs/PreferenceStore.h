// The engine's persistent key-value preference store: integers, floats and strings by key.
// A key holds one value of one type. Reading a key as another type than it was written with
// gives the caller's default (there is no conversion); writing it with another type replaces
// the old value. Implementations only load, store and erase tagged values; the typed rules
// live here so every store behaves the same. Not thread-safe: the game uses it from the main
// thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value; the alternative is its type.
using PreferenceValue = std::variant<int, float, std::string>;

/// Abstract key-value store of the player's preferences.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  /// The integer at `key`, or `def` when the key is absent or holds another type.
  int GetInt(std::string_view key, int def = 0) const;
  /// Stores an integer at `key`, replacing any value of any type.
  void SetInt(std::string_view key, int value);

  /// The float at `key`, or `def` when the key is absent or holds another type.
  float GetFloat(std::string_view key, float def = 0) const;
  /// Stores a float at `key`, replacing any value of any type.
  void SetFloat(std::string_view key, float value);

  /// The string at `key`, or `def` when the key is absent or holds another type.
  std::string GetString(std::string_view key, std::string_view def = "") const;
  /// Stores a string at `key`, replacing any value of any type.
  void SetString(std::string_view key, std::string_view value);

  /// The value at `key` whatever its type, or none when absent.
  std::optional<PreferenceValue> GetValue(std::string_view key) const { return Load(key); }
  /// Stores a value of any type at `key`, replacing any value.
  void SetValue(std::string_view key, const PreferenceValue& value) { Store(key, value); }

  /// Whether `key` holds a value of any type.
  bool HasKey(std::string_view key) const { return Contains(key); }
  /// Removes `key`; nothing happens when it is absent.
  void DeleteKey(std::string_view key) { Erase(key); }
  /// Removes every key.
  void DeleteAll() { EraseAll(); }

  /// A quiet moment (a scene change, the application paused or ending): the store may do
  /// the upkeep it keeps off the write path (a file store folds its log into the file).
  /// Nothing written is at stake either way: every write was durable when it returned.
  virtual void Checkpoint() {}

 protected:
  /// The value at `key`, or none when absent (or unreadable; the store logs why).
  virtual std::optional<PreferenceValue> Load(std::string_view key) const = 0;
  /// Stores `value` at `key`; persistent stores make it durable before returning.
  virtual void Store(std::string_view key, const PreferenceValue& value) = 0;
  virtual bool Contains(std::string_view key) const = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;
};

}  // namespace engine
