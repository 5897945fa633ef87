// SQLite-backed preference store: opening, recovery from damaged files, typed rows.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/prefs/MoveAside.h"
#include "engine/prefs/SqliteDb.h"
#include "engine/prefs/SqliteSchema.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using sqlite::FileState;

// A copy of the game that is just closing the profile lets go within moments; one that keeps
// it open never does, and the opener gives up after this wait.
constexpr int kBusyTimeoutMs = 1000;

// Pages the log may hold before a write folds it back into the file; a write appends about
// one page. The fold syncs everything logged since the last one, so a longer log makes the
// stall rarer but longer (a burst of writes stalled 60-110 ms at 4,000 pages, 20-30 ms
// here), and a much shorter one puts folds among the slowest percent of writes. This is
// SQLite's default, set here so the choice is seen.
constexpr int kAutoCheckpointPages = 1000;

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

}  // namespace

struct SqlitePreferenceStore::Impl {
  fs::path path;
  sqlite::Db db;
  sqlite::Stmt get, set, has, erase, eraseAll;

  /// The outcome of one attempt to open the file.
  struct Connection {
    std::unique_ptr<Impl> impl;  ///< Set when state is Ready or Empty (then created).
    FileState state = FileState::Failure;
    std::string message;
  };

  static Connection Connect(const fs::path& path);
  // WAL with NORMAL sync: a commit is in the log (the OS's file cache) when the write
  // returns, which a killed process cannot undo; only a power cut can lose the last ones.
  sqlite::Outcome Configure();
  // Takes the file for this connection alone and folds any log left by a killed writer.
  sqlite::Outcome Claim();
  sqlite::Outcome PrepareStatements();
  void LogFailure(std::string_view action, std::string_view what) const {
    log::Error("Preferences: cannot " + std::string(action) + " " + std::string(what) + " in " +
               path.string() + ": " + sqlite3_errmsg(db.get()));
  }
};

SqlitePreferenceStore::Impl::Connection SqlitePreferenceStore::Impl::Connect(const fs::path& path) {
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
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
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
  c.impl = std::move(impl);
  return c;
}

sqlite::Outcome SqlitePreferenceStore::Impl::Configure() {
  sqlite::Outcome outcome;
  // The log is entered before the lock mode changes, so its index stays in the -shm file
  // that a killed writer leaves beside the log for the next opener.
  auto mode = sqlite::QueryColumn(db.get(), "PRAGMA journal_mode = WAL", outcome);
  if (!outcome.Ok()) return outcome;
  // One copy of the game owns the profile. Holding the lock for good spares every write the
  // lock and unlock calls on the log index, most of a write's system calls.
  const std::string common = "PRAGMA locking_mode = EXCLUSIVE;";
  if (mode.size() == 1 && mode[0] == "wal") {
    const std::string sql = common + "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = " +
                            std::to_string(kAutoCheckpointPages) + ";";
    return sqlite::Exec(db.get(), sql.c_str());
  }
  // Without a log (no shared memory on this file system) each commit must reach the disk.
  log::Info("Preferences: write-ahead log unavailable for " + path.string() +
            ", using a rollback journal");
  return sqlite::Exec(db.get(), (common + "PRAGMA synchronous = FULL;").c_str());
}

sqlite::Outcome SqlitePreferenceStore::Impl::Claim() {
  // The exclusive lock comes with the first write transaction and is then kept; an empty one
  // takes it now, so a second opener fails in Open instead of both opening and one of them
  // failing at a write later.
  sqlite::Outcome outcome = sqlite::Exec(db.get(), "BEGIN EXCLUSIVE; COMMIT;");
  if (!outcome.Ok()) {
    sqlite::Exec(db.get(), "ROLLBACK");
    return outcome;
  }
  // A killed writer's log is folded in now, while nobody waits on a write; a clean close
  // folds it itself (SQLite checkpoints when the last connection closes). Without a log
  // this does nothing.
  return sqlite::Exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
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
  };
  sqlite::Outcome outcome;
  for (const Entry& e : entries) {
    *e.stmt = sqlite::Prepare(db.get(), e.sql, outcome);
    if (!outcome.Ok()) return outcome;
  }
  return outcome;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& path) {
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

  Impl::Connection first = Impl::Connect(path);
  if (first.state == FileState::Failure) return fail(first.message);
  if (first.state == FileState::Damaged) {
    log::Error("Preferences: " + path.string() + " is damaged (" + first.message +
               "); moving it aside and starting afresh");
    MoveAsideResult moved = MoveAside(path, std::chrono::system_clock::now());
    if (!moved.moved) return fail(first.message + "; " + moved.error);
    log::Error("Preferences: the damaged file is kept as " + moved.aside.string());
    Impl::Connection second = Impl::Connect(path);
    if (!second.impl) return fail(second.message);
    result.status = OpenStatus::RecoveredFromCorrupt;
    result.asidePath = moved.aside;
    result.error = first.message;
    result.store.reset(new SqlitePreferenceStore(std::move(second.impl)));
    return result;
  }

  result.status = first.state == FileState::Empty ? OpenStatus::CreatedNew : OpenStatus::Ok;
  result.store.reset(new SqlitePreferenceStore(std::move(first.impl)));
  log::Info("Preferences: " + std::string(ToString(result.status)) + " " + path.string());
  return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

const fs::path& SqlitePreferenceStore::Path() const {
  return impl_->path;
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
  const int kind = sqlite3_column_int(s, 0);
  const int type = sqlite3_column_type(s, 1);
  // Built in place: GCC takes a moved-from temporary variant for uninitialized.
  std::optional<PreferenceValue> value;
  if (kind == kIntKind && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(s, 1);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      value.emplace(std::in_place_type<int>, static_cast<int>(v));
  } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    value.emplace(std::in_place_type<float>, static_cast<float>(sqlite3_column_double(s, 1)));
  } else if (kind == kFloatKind && type == SQLITE_NULL) {
    // SQLite stores NaN as NULL.
    value.emplace(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
  } else if (kind == kStringKind && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    // column_blob hands out the stored bytes unconverted, embedded zeros included.
    const char* data = static_cast<const char*>(sqlite3_column_blob(s, 1));
    const int size = sqlite3_column_bytes(s, 1);
    value.emplace(std::in_place_type<std::string>);
    if (data) std::get<std::string>(*value).assign(data, size);
  }
  if (!value)
    log::Error("Preferences: " + Quoted(key) +
               " holds a value of no known type; reading it as absent");
  return value;
}

void SqlitePreferenceStore::Store(std::string_view key, const PreferenceValue& value) {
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
  sqlite3_stmt* s = impl_->erase.get();
  sqlite::ResetOnExit reset(s);
  sqlite::BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("delete", Quoted(key));
}

void SqlitePreferenceStore::EraseAll() {
  sqlite3_stmt* s = impl_->eraseAll.get();
  sqlite::ResetOnExit reset(s);
  if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("delete", "every key");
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
