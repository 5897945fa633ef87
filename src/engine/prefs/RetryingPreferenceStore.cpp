// The profile file, or a copy in memory until the file can be taken.
#include "engine/prefs/RetryingPreferenceStore.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Equal values of the same type; a NaN equals a NaN (it is stored and read back as one).
bool Same(const std::optional<PreferenceValue>& a, const std::optional<PreferenceValue>& b) {
  // Two absent values count as the same, an absent and a present one do not.
  if (!a || !b) return !a && !b;
  if (a->index() != b->index()) return false;
  // Floats are compared apart because the variant's own equality would call two NaNs different.
  if (const float* fa = std::get_if<float>(&*a)) {
    const float fb = std::get<float>(*b);
    return (std::isnan(*fa) && std::isnan(fb)) || *fa == fb;
  }
  return *a == *b;
}

std::optional<PreferenceValue> Find(const std::map<std::string, PreferenceValue, std::less<>>& m,
                                    std::string_view key) {
  auto it = m.find(key);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// The store is returned and usable even when the file could not be taken; the report tells which
// case it is.
std::pair<std::unique_ptr<RetryingPreferenceStore>, RetryingPreferenceStore::TakeReport>
RetryingPreferenceStore::Open(std::filesystem::path path, std::chrono::milliseconds wait) {
  std::unique_ptr<RetryingPreferenceStore> store(new RetryingPreferenceStore(std::move(path)));
  TakeReport report = store->TryTake(wait);
  return {std::move(store), std::move(report)};
}

// May be called again after a failure; once the file is held, further calls just report Ok.
RetryingPreferenceStore::TakeReport RetryingPreferenceStore::TryTake(
    std::chrono::milliseconds wait) {
  TakeReport report;
  if (file_) {
    report.taken = true;
    report.status = SqlitePreferenceStore::OpenStatus::Ok;
    return report;
  }
  auto opened = SqlitePreferenceStore::Open(path_, wait);
  report.status = opened.status;
  report.asidePath = opened.asidePath;
  report.error = opened.error;
  report.inUse = opened.inUse;
  if (!opened.store) {
    // Only the first failure starts the copy. Starting it again would overwrite values_ and lose
    // the changes made since.
    if (!copyStarted_) StartCopy();
    return report;
  }
  if (copyStarted_) {
    // A file made afresh (it was gone, or damaged and moved aside) holds nobody's progress:
    // the whole copy goes into it, not only what changed.
    const bool fresh = opened.status == SqlitePreferenceStore::OpenStatus::CreatedNew ||
                       opened.status == SqlitePreferenceStore::OpenStatus::RecoveredFromCorrupt;
    if (fresh)
      for (const auto& [key, value] : values_) changed_.insert(key);
    // Must run before the members are cleared below, since the merge reads base_, values_ and
    // changed_.
    WriteChanges(*opened.store, fresh, report);
    log::Info("Preferences: saving to " + path_.string() + " again; " +
              std::to_string(report.written) + " change(s) made meanwhile written");
  }
  file_ = std::move(opened.store);
  base_.clear();
  values_.clear();
  changed_.clear();
  report.taken = true;
  return report;
}

// Keeps two copies of what could be read: base_ stays as the reference for the later merge, while
// values_ takes the changes. If the file cannot be read, both start empty.
void RetryingPreferenceStore::StartCopy() {
  copyStarted_ = true;
  auto reader = SqlitePreferenceStore::OpenReadOnly(path_);
  if (reader.store)
    for (auto& [key, value] : reader.store->Entries()) base_.emplace(key, value);
  values_ = base_;
  log::Error("Preferences: " + path_.string() + " cannot be written (" +
             (reader.store ? std::to_string(base_.size()) + " key(s) read from it"
                           : "nor read: " + reader.error) +
             "); changes are kept in memory until it can be");
}

// Merges three ways, key by key. With base 5 and ours 7, a file still at 5 gets 7; a file at 6
// keeps 6 and the key is reported; a file already at 7 is skipped and not counted.
void RetryingPreferenceStore::WriteChanges(SqlitePreferenceStore& file, bool fresh,
                                           TakeReport& report) const {
  Values now;
  for (auto& [key, value] : file.Entries()) now.emplace(key, value);
  for (const std::string& key : changed_) {
    const auto base = Find(base_, key);
    const auto theirs = Find(now, key);
    const auto ours = Find(values_, key);
    if (Same(ours, theirs)) continue;
    // A fresh file lacks the base values, so without the exception each key from base_ would look
    // changed by someone else and be held back.
    if (!fresh && !Same(theirs, base)) {
      // Saved by the copy that had the file: its progress stands.
      report.kept.push_back(key);
      log::Error("Preferences: '" + key +
                 "' was changed in the file meanwhile; its saved value is kept");
      continue;
    }
    // A changed key with no value in values_ was erased in the copy, so it is erased in the file
    // too.
    if (ours)
      file.SetValue(key, *ours);
    else
      file.DeleteKey(key);
    ++report.written;
  }
}

void RetryingPreferenceStore::Checkpoint() {
  if (file_) file_->Checkpoint();
}

// Once file_ is set it alone answers, as the maps have been emptied.
std::optional<PreferenceValue> RetryingPreferenceStore::Load(std::string_view key) const {
  if (file_) return file_->GetValue(key);
  return Find(values_, key);
}

void RetryingPreferenceStore::Store(std::string_view key, const PreferenceValue& value) {
  if (file_) return file_->SetValue(key, value);
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  // Recorded even if the value is what it was before; WriteChanges drops keys that need no write.
  changed_.emplace(key);
}

bool RetryingPreferenceStore::Contains(std::string_view key) const {
  if (file_) return file_->HasKey(key);
  return values_.contains(key);
}

void RetryingPreferenceStore::Erase(std::string_view key) {
  if (file_) return file_->DeleteKey(key);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Without this record the merge would never look at the key, and the file would keep its old
  // value.
  changed_.emplace(key);
}

void RetryingPreferenceStore::EraseAll() {
  if (file_) return file_->DeleteAll();
  // Keys are gathered before values_ is cleared, so that WriteChanges finds each one without a
  // value and treats it as a deletion.
  for (const auto& [key, value] : values_) changed_.insert(key);
  for (const auto& [key, value] : base_) changed_.insert(key);
  values_.clear();
}

}  // namespace engine
