// The player's preferences in one SQLite file. Every Set or Delete is its own committed
// transaction, written to the write-ahead log before the call returns, so a process killed
// right after a write loses nothing (a power cut may lose the last writes, never the file).
// Statements are prepared once and reused. While open, the store holds the file alone: a
// second copy of the game, or any other program, cannot open the profile until this one is
// closed, and a second Open reports Failed. A file that is not a readable preference
// database is never overwritten: Open logs it, renames it aside and starts a fresh store,
// and says so in its result so the game can tell the player.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

/// Preference store backed by an SQLite database file.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  /// How Open found the file.
  enum class OpenStatus {
    Ok,                    ///< An existing store was opened.
    CreatedNew,            ///< There was no store (or an empty file); a new one was made.
    RecoveredFromCorrupt,  ///< The file was damaged, moved aside; a new store was made.
    Failed,                ///< No store; see `error`.
  };

  /// What Open did, and the store unless it failed.
  struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::unique_ptr<SqlitePreferenceStore> store;  ///< Set unless status is Failed.
    std::filesystem::path asidePath;  ///< The damaged file's new name (RecoveredFromCorrupt).
    std::string error;                ///< The damage found, or why the open failed.
  };

  /// Opens or creates the store at `path`, creating its folder when missing. Fails (after a
  /// short wait) while another store or program holds the file.
  static OpenResult Open(const std::filesystem::path& path);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  /// The database file.
  const std::filesystem::path& Path() const;

 protected:
  std::optional<PreferenceValue> Load(std::string_view key) const override;
  void Store(std::string_view key, const PreferenceValue& value) override;
  bool Contains(std::string_view key) const override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

 private:
  struct Impl;
  explicit SqlitePreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The status's name, for logs and messages.
const char* ToString(SqlitePreferenceStore::OpenStatus status);

}  // namespace engine
