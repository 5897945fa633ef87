// The player's profile file, or, while it cannot be taken (another copy of the game is
// writing it, or its folder cannot be written), a copy in memory that the game plays on.
// The copy starts from what a reader sees of the file (nothing when even reading fails).
// TryTake opens the file again; once it has it, the changes made to the copy are written to
// it key by key, each only where the file still holds what the copy started from. What the
// other copy of the game saved in the meantime is never overwritten: such a key keeps the
// file's value and the change made here is dropped (and logged). A file that had to be made
// afresh (it was gone, or damaged and moved aside) receives the whole copy.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {

/// Preference store over the profile file that keeps trying to take it.
class RetryingPreferenceStore final : public PreferenceStore {
 public:
  /// What one attempt to take the file did.
  struct TakeReport {
    bool taken = false;  ///< the store writes the file from now on (or already did)
    SqlitePreferenceStore::OpenStatus status = SqlitePreferenceStore::OpenStatus::Failed;
    std::filesystem::path asidePath;  ///< a damaged file's new name (RecoveredFromCorrupt)
    std::string error;                ///< why the open failed, or the damage found
    bool inUse = false;               ///< failed because another copy holds the file
    int written = 0;                  ///< changes of the copy written to the file
    std::vector<std::string> kept;    ///< keys whose file value was kept over the copy's
  };

  /// Tries to take the file at `path`, waiting up to `wait` for a copy that is closing it.
  static std::pair<std::unique_ptr<RetryingPreferenceStore>, TakeReport> Open(
      std::filesystem::path path,
      std::chrono::milliseconds wait = SqlitePreferenceStore::kDefaultWait);

  /// Tries once more (by default without waiting) unless the file is held already.
  TakeReport TryTake(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

  /// Whether changes reach the file (false: they are kept in memory until TryTake succeeds).
  bool Saving() const { return file_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }
  /// The file being written, or nullptr while playing on the copy.
  SqlitePreferenceStore* File() const { return file_.get(); }

  /// Folds the file's log (nothing while playing on the copy).
  void Checkpoint() override;

 protected:
  std::optional<PreferenceValue> Load(std::string_view key) const override;
  void Store(std::string_view key, const PreferenceValue& value) override;
  bool Contains(std::string_view key) const override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

 private:
  using Values = std::map<std::string, PreferenceValue, std::less<>>;

  explicit RetryingPreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}
  void StartCopy();
  void WriteChanges(SqlitePreferenceStore& file, bool fresh, TakeReport& report) const;

  std::filesystem::path path_;
  std::unique_ptr<SqlitePreferenceStore> file_;
  bool copyStarted_ = false;
  Values base_;                                 ///< the file as the copy started from it
  Values values_;                               ///< the copy
  std::set<std::string, std::less<>> changed_;  ///< keys set or deleted in the copy
};

}  // namespace engine
