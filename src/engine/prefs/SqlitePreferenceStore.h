// The player's preferences in one SQLite file. Every Set or Delete is its own committed
// transaction, written to the write-ahead log before the call returns, so a process killed
// right after a write loses nothing (a power cut may lose the last writes, never the file).
// Statements are prepared once and reused. A write only appends to the log: folding the log
// back into the file (which syncs both to the disk) is left to Checkpoint, which the game
// calls at quiet moments (scene changes, pause, exit), so no write waits for the disk. Should
// the log grow to kFoldAtPages without one, the write that takes it there folds it. While open, the
// store is the file's only writer: it holds a lock file beside it ("profile.db.lock"), so a second
// copy of the game cannot open the profile for writing until this one is closed, and a second Open
// reports Failed. Readers are not kept out: OpenReadOnly (a support tool, or a copy of the game
// that could not take the profile) reads the file beside its writer through the write-ahead log,
// never blocks it and never changes the file. A file that is not a readable preference database is
// never overwritten: Open logs it, renames it aside and starts a fresh store, and says so in
// its result so the game can tell the player.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    bool inUse = false;               ///< Failed because another store or program holds the file.
  };

  /// How long Open waits for a copy of the game that is just closing the profile.
  static constexpr std::chrono::milliseconds kDefaultWait{1000};
  /// Log pages (about one per write) at which a write folds the log itself: the log stays
  /// below about 16 MiB even if Checkpoint is never called.
  static constexpr int kFoldAtPages = 4000;
  /// Bytes the log file is cut back to once it has been folded.
  static constexpr long long kLogSizeLimit = 1 << 20;

  /// Opens or creates the store at `path` for writing, creating its folder when missing.
  /// Fails (after waiting up to `wait`) while another store or program holds the file.
  static OpenResult Open(const std::filesystem::path& path,
                         std::chrono::milliseconds wait = kDefaultWait);

  /// Opens an existing store for reading only: takes no writer's lock, so the writer (opened
  /// before or after) goes on saving, and sees each of its committed writes. Never creates,
  /// repairs, moves or folds the file; its Set and Delete calls log an error and do nothing.
  /// Status Ok, or Failed with `error` (no file, not a preference database, held by a
  /// program that keeps readers out).
  static OpenResult OpenReadOnly(const std::filesystem::path& path);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  /// The database file.
  const std::filesystem::path& Path() const;
  /// Whether this store was opened by OpenReadOnly.
  bool ReadOnly() const;
  /// Every key with its value, read at one moment (keys of no known type left out).
  std::vector<std::pair<std::string, PreferenceValue>> Entries() const;

  /// Folds the log into the file and starts it over, unless a reader still reads from it
  /// (then as much as can be is folded). Does nothing for a reader or without a log.
  void Checkpoint() override;
  /// Pages in the write-ahead log after the last write or checkpoint (0 without a log).
  int LogPages() const;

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
