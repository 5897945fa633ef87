// SQLite-backed preference store: opening, recovery from damaged files, typed rows.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/log/Log.h"
#include "engine/prefs/MoveAside.h"
#include "engine/prefs/SqliteDb.h"
#include "engine/prefs/SqliteSchema.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using sqlite::FileState;

// How long a write waits for a lock SQLite itself takes: another program's brief hold, or a
// reader rebuilding the log's index.
constexpr int kBusyTimeoutMs = 1000;

// The log is never folded by a commit (SQLite's automatic checkpoint is off): a fold syncs
// everything logged since the last one and stalled one write in about a thousand for 10-30 ms.
// Checkpoint folds it at quiet moments instead, and kFoldAtPages bounds it in between.

// Column `kind` is the value's index in PreferenceValue.
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kStringKind = 2;

bool Occupied(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string Quoted(std::string_view key) {
  std::string quoted(1, '\'');
  quoted.append(key).push_back('\'');
  return quoted;
}

// The writer's claim on the profile: an advisory lock on a file beside it, taken by one open
// file at a time (two stores of one process exclude each other too). The kernel drops it
// with the process, so a crashed copy of the game leaves nothing behind. The file itself
// stays: removing it could let two writers lock two different files.
class WriterLock {
 public:
  WriterLock() = default;
  ~WriterLock() {
    if (fd_ >= 0) close(fd_);
  }
  WriterLock(WriterLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  WriterLock& operator=(WriterLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  /// Takes the lock beside `profile`, trying again until `wait` has passed.
  static WriterLock Take(const fs::path& profile, std::chrono::milliseconds wait,
                         std::string& error, bool& inUse) {
    fs::path path = profile;
    path += ".lock";
    WriterLock lock;
    lock.fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd_ < 0) {
      error = "cannot open " + path.string() + ": " + std::strerror(errno);
      return {};
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
      if (flock(lock.fd_, LOCK_EX | LOCK_NB) == 0) return lock;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        error = "cannot lock " + path.string() + ": " + std::strerror(errno);
        return {};
      }
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    inUse = true;
    error = "the profile is in use by another copy of the game";
    return {};
  }

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The value in columns `kindColumn` and `kindColumn` + 1 of the current row, or none when
// the row holds no value of a known type.
std::optional<PreferenceValue> DecodeValue(sqlite3_stmt* s, int kindColumn) {
  const int kind = sqlite3_column_int(s, kindColumn);
  const int valueColumn = kindColumn + 1;
  const int type = sqlite3_column_type(s, valueColumn);
  // Built in place: GCC takes a moved-from temporary variant for uninitialized.
  std::optional<PreferenceValue> value;
  if (kind == kIntKind && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      value.emplace(std::in_place_type<int>, static_cast<int>(v));
  } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    value.emplace(std::in_place_type<float>,
                  static_cast<float>(sqlite3_column_double(s, valueColumn)));
  } else if (kind == kFloatKind && type == SQLITE_NULL) {
    // SQLite stores NaN as NULL.
    value.emplace(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
  } else if (kind == kStringKind && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    // column_blob hands out the stored bytes unconverted, embedded zeros included.
    const char* data = static_cast<const char*>(sqlite3_column_blob(s, valueColumn));
    const int size = sqlite3_column_bytes(s, valueColumn);
    value.emplace(std::in_place_type<std::string>);
    if (data) std::get<std::string>(*value).assign(data, size);
  }
  return value;
}

}  // namespace

struct SqlitePreferenceStore::Impl {
  WriterLock lock;  // first member: let go only after the connection has closed
  fs::path path;
  bool readOnly = false;
  sqlite::Db db;
  sqlite::Stmt get, set, has, erase, eraseAll, all;
  int logPages = 0;                                  // frames in the log, as of the last commit
  int foldAt = SqlitePreferenceStore::kFoldAtPages;  // log pages at which a write folds it

  /// The outcome of one attempt to open the file.
  struct Connection {
    std::unique_ptr<Impl> impl;  ///< Set when state is Ready or Empty (then created).
    FileState state = FileState::Failure;
    std::string message;
  };

  static Connection Connect(const fs::path& path, std::chrono::milliseconds wait);
  // WAL with NORMAL sync: a commit is in the log (the OS's file cache) when the write
  // returns, which a killed process cannot undo; only a power cut can lose the last ones.
  sqlite::Outcome Configure();
  // Checks no other program is writing and folds any log left by a killed writer.
  sqlite::Outcome Claim();
  sqlite::Outcome PrepareStatements();
  // Folds the log and, once it is wholly in the file, starts it over.
  void Fold();
  // After each write: a log grown to foldAt is folded now.
  void FoldIfLong() {
    if (logPages >= foldAt) {
      log::Info("Preferences: the log of " + path.string() + " reached " +
                std::to_string(logPages) + " pages without a checkpoint; folding it now");
      Fold();
      // A reader that keeps part of the log alive would have every later write try again.
      if (logPages >= foldAt) foldAt = logPages + SqlitePreferenceStore::kFoldAtPages;
    }
  }
  static int OnCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<Impl*>(self)->logPages = pages;
    return SQLITE_OK;
  }
  void LogFailure(std::string_view action, std::string_view what) const {
    log::Error("Preferences: cannot " + std::string(action) + " " + std::string(what) + " in " +
               path.string() + ": " + sqlite3_errmsg(db.get()));
  }
  void RefuseWrite(std::string_view action, std::string_view what) const {
    log::Error("Preferences: cannot " + std::string(action) + " " + std::string(what) + " in " +
               path.string() + ": opened for reading only");
  }
};

SqlitePreferenceStore::Impl::Connection SqlitePreferenceStore::Impl::Connect(
    const fs::path& path, std::chrono::milliseconds wait) {
  Connection c;
  const bool existed = Occupied(path);
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite::Db db(raw);
  if (rc != SQLITE_OK) {
    c.message = "cannot open: " + std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    // An existing file that cannot be opened at all is unreadable, hence unusable.
    bool unreadable = existed && (rc & 0xff) == SQLITE_CANTOPEN;
    c.state =
        unreadable || !sqlite::IsEnvironmentError(rc) ? FileState::Damaged : FileState::Failure;
    return c;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), static_cast<int>(wait.count()));
  // Until the file is trusted, closing must not checkpoint the log into it: a damaged file
  // is kept aside with the bytes it had.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  sqlite::FileCheck check = sqlite::CheckPreferenceFile(db.get());
  c.state = check.state;
  c.message = check.message;
  if (check.state == FileState::Damaged || check.state == FileState::Failure) return c;
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    c.state = FileState::Failure;
    c.message = "the file is read-only";
    return c;
  }

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->db = std::move(db);
  sqlite::Outcome outcome = impl->Configure();
  // Claimed before the schema is made, so a new file's first log is not folded (and synced)
  // during start-up.
  if (outcome.Ok()) outcome = impl->Claim();
  if (outcome.Ok() && check.state == FileState::Empty)
    outcome = sqlite::CreatePreferenceSchema(impl->db.get());
  if (outcome.Ok()) outcome = impl->PrepareStatements();
  if (!outcome.Ok()) {
    c.state = FileState::Failure;
    c.message = "cannot set up the store: " + outcome.message;
    return c;
  }
  sqlite3_db_config(impl->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(impl->db.get(), kBusyTimeoutMs);
  c.impl = std::move(impl);
  return c;
}

sqlite::Outcome SqlitePreferenceStore::Impl::Configure() {
  sqlite::Outcome outcome;
  // The log is entered before the lock mode changes, so its index stays in the -shm file
  // that a killed writer leaves beside the log for the next opener.
  auto mode = sqlite::QueryColumn(db.get(), "PRAGMA journal_mode = WAL", outcome);
  if (!outcome.Ok()) return outcome;
  // The lock file makes this the only writer; SQLite's own locks stay shared, so readers
  // (OpenReadOnly) can read beside it through the log.
  if (mode.size() == 1 && mode[0] == "wal") {
    const std::string sql =
        "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0; "
        "PRAGMA journal_size_limit = " +
        std::to_string(SqlitePreferenceStore::kLogSizeLimit) + ";";
    outcome = sqlite::Exec(db.get(), sql.c_str());
    // Set after the pragma, which drops any hook: the page count after every commit.
    if (outcome.Ok()) sqlite3_wal_hook(db.get(), &Impl::OnCommit, this);
    return outcome;
  }
  // Without a log (no shared memory on this file system) each commit must reach the disk,
  // and a reader would hold up the writes: the file is kept for this connection alone.
  log::Info("Preferences: write-ahead log unavailable for " + path.string() +
            ", using a rollback journal");
  return sqlite::Exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE; PRAGMA synchronous = FULL;");
}

sqlite::Outcome SqlitePreferenceStore::Impl::Claim() {
  // An empty write transaction: another program writing the file makes Open fail now rather
  // than a write later (without a log, it also takes the file for good).
  sqlite::Outcome outcome = sqlite::Exec(db.get(), "BEGIN EXCLUSIVE; COMMIT;");
  if (!outcome.Ok()) {
    sqlite::Exec(db.get(), "ROLLBACK");
    return outcome;
  }
  // A killed writer's log is folded in now, while nobody waits on a write; a clean close
  // folds it itself (SQLite checkpoints when the last connection closes). Without a log
  // this does nothing; a reader in the middle of a read leaves the log as it is.
  return sqlite::Exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqlitePreferenceStore::Impl::Fold() {
  int pages = 0, folded = 0;
  int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &folded);
  if (rc != SQLITE_OK) {
    LogFailure("fold", "the log");
    return;
  }
  if (pages < 0) return;  // no log
  logPages = pages;
  if (pages > 0 && folded == pages) {
    // Everything is in the file: a tiny write starts the log over (the hook counts it).
    sqlite::Outcome outcome = sqlite::RestampPreferenceFile(db.get());
    if (!outcome.Ok())
      log::Error("Preferences: cannot restart the log of " + path.string() + ": " +
                 outcome.message);
  }
  if (logPages < SqlitePreferenceStore::kFoldAtPages) foldAt = SqlitePreferenceStore::kFoldAtPages;
}

sqlite::Outcome SqlitePreferenceStore::Impl::PrepareStatements() {
  struct Entry {
    sqlite::Stmt* stmt;
    std::string_view sql;
  };
  const Entry entries[] = {
      {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&erase, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll, "DELETE FROM prefs"},
      {&all, "SELECT key, kind, value FROM prefs ORDER BY key"},
  };
  sqlite::Outcome outcome;
  for (const Entry& e : entries) {
    // A reader's connection cannot write; its writing statements stay unprepared.
    if (readOnly && e.sql.rfind("SELECT", 0) != 0) continue;
    *e.stmt = sqlite::Prepare(db.get(), e.sql, outcome);
    if (!outcome.Ok()) return outcome;
  }
  return outcome;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path,
                                                              std::chrono::milliseconds wait) {
  OpenResult result;
  auto fail = [&](std::string message) {
    log::Error("Preferences: cannot open " + path.string() + ": " + message);
    result.status = OpenStatus::Failed;
    result.error = std::move(message);
    return std::move(result);
  };

  std::error_code ec;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec)
      return fail("cannot create folder " + path.parent_path().string() + ": " + ec.message());
  }
  // Taken before the file is even looked at: a second copy of the game must not check,
  // repair or move aside a file its first copy is writing.
  std::string lockError;
  WriterLock lock = WriterLock::Take(path, wait, lockError, result.inUse);
  if (result.inUse) {
    // Nothing wrong: the caller knows another copy is playing and may try again later.
    result.status = OpenStatus::Failed;
    result.error = std::move(lockError);
    return result;
  }
  if (!lock.Held()) return fail(lockError);

  Impl::Connection first = Impl::Connect(path, wait);
  if (first.state == FileState::Failure) return fail(first.message);
  if (first.state == FileState::Damaged) {
    log::Error("Preferences: " + path.string() + " is damaged (" + first.message +
               "); moving it aside and starting afresh");
    MoveAsideResult moved = MoveAside(path, std::chrono::system_clock::now());
    if (!moved.moved) return fail(first.message + "; " + moved.error);
    log::Error("Preferences: the damaged file is kept as " + moved.aside.string());
    Impl::Connection second = Impl::Connect(path, wait);
    if (!second.impl) return fail(second.message);
    second.impl->lock = std::move(lock);
    result.status = OpenStatus::RecoveredFromCorrupt;
    result.asidePath = moved.aside;
    result.error = first.message;
    result.store.reset(new SqlitePreferenceStore(std::move(second.impl)));
    return result;
  }

  result.status = first.state == FileState::Empty ? OpenStatus::CreatedNew : OpenStatus::Ok;
  first.impl->lock = std::move(lock);
  result.store.reset(new SqlitePreferenceStore(std::move(first.impl)));
  log::Info("Preferences: " + std::string(ToString(result.status)) + " " + path.string());
  return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenReadOnly(const fs::path& path) {
  OpenResult result;
  auto fail = [&](std::string message) {
    log::Info("Preferences: cannot read " + path.string() + ": " + message);
    result.status = OpenStatus::Failed;
    result.error = std::move(message);
    return std::move(result);
  };
  if (!Occupied(path)) return fail("there is no profile there");
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite::Db db(raw);
  if (rc != SQLITE_OK)
    return fail("cannot open: " + std::string(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Folding the log is the writer's business, even when the reader closes last.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite::Outcome outcome = sqlite::Exec(db.get(), "PRAGMA query_only = 1");
  if (!outcome.Ok()) return fail(outcome.message);
  sqlite::FileCheck check = sqlite::CheckPreferenceFile(db.get());
  if (check.state == FileState::Empty) return fail("the file holds no preferences");
  if (check.state != FileState::Ready) return fail(check.message);

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->readOnly = true;
  impl->db = std::move(db);
  outcome = impl->PrepareStatements();
  if (!outcome.Ok()) return fail("cannot set up the reader: " + outcome.message);
  result.status = OpenStatus::Ok;
  result.store.reset(new SqlitePreferenceStore(std::move(impl)));
  log::Info("Preferences: reading " + path.string());
  return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

const fs::path& SqlitePreferenceStore::Path() const {
  return impl_->path;
}

bool SqlitePreferenceStore::ReadOnly() const {
  return impl_->readOnly;
}

std::vector<std::pair<std::string, PreferenceValue>> SqlitePreferenceStore::Entries() const {
  std::vector<std::pair<std::string, PreferenceValue>> entries;
  sqlite3_stmt* s = impl_->all.get();
  sqlite::ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const char* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
    std::string k = key ? std::string(key, sqlite3_column_bytes(s, 0)) : std::string();
    if (auto value = DecodeValue(s, 1)) entries.emplace_back(std::move(k), std::move(*value));
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("read", "every key");
  return entries;
}

std::optional<PreferenceValue> SqlitePreferenceStore::Load(std::string_view key) const {
  sqlite3_stmt* s = impl_->get.get();
  sqlite::ResetOnExit reset(s);
  sqlite::BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    impl_->LogFailure("read", Quoted(key));
    return std::nullopt;
  }
  std::optional<PreferenceValue> value = DecodeValue(s, 0);
  if (!value)
    log::Error("Preferences: " + Quoted(key) +
               " holds a value of no known type; reading it as absent");
  return value;
}

void SqlitePreferenceStore::Store(std::string_view key, const PreferenceValue& value) {
  if (impl_->readOnly) return impl_->RefuseWrite("write", Quoted(key));
  sqlite3_stmt* s = impl_->set.get();
  sqlite::ResetOnExit reset(s);
  sqlite::BindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value))
    sqlite3_bind_int(s, 3, *i);
  else if (const float* f = std::get_if<float>(&value))
    sqlite3_bind_double(s, 3, *f);
  else
    sqlite::BindText(s, 3, std::get<std::string>(value));
  if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("write", Quoted(key));
  impl_->FoldIfLong();
}

bool SqlitePreferenceStore::Contains(std::string_view key) const {
  sqlite3_stmt* s = impl_->has.get();
  sqlite::ResetOnExit reset(s);
  sqlite::BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->LogFailure("look up", Quoted(key));
  return rc == SQLITE_ROW;
}

void SqlitePreferenceStore::Erase(std::string_view key) {
  if (impl_->readOnly) return impl_->RefuseWrite("delete", Quoted(key));
  sqlite3_stmt* s = impl_->erase.get();
  sqlite::ResetOnExit reset(s);
  sqlite::BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("delete", Quoted(key));
  impl_->FoldIfLong();
}

void SqlitePreferenceStore::EraseAll() {
  if (impl_->readOnly) return impl_->RefuseWrite("delete", "every key");
  sqlite3_stmt* s = impl_->eraseAll.get();
  sqlite::ResetOnExit reset(s);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("delete", "every key");
  impl_->FoldIfLong();
}

void SqlitePreferenceStore::Checkpoint() {
  if (impl_->readOnly) return;
  impl_->Fold();
}

int SqlitePreferenceStore::LogPages() const {
  return impl_->logPages;
}

const char* ToString(SqlitePreferenceStore::OpenStatus status) {
  switch (status) {
    case SqlitePreferenceStore::OpenStatus::Ok:
      return "opened";
    case SqlitePreferenceStore::OpenStatus::CreatedNew:
      return "created";
    case SqlitePreferenceStore::OpenStatus::RecoveredFromCorrupt:
      return "recovered from a damaged file";
    case SqlitePreferenceStore::OpenStatus::Failed:
      return "failed";
  }
  return "unknown";
}

}  // namespace engine
