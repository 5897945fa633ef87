// SQLite helpers of the preference store.
#include "engine/prefs/SqliteDb.h"

namespace engine::sqlite {

// Copies the message out at once, because SQLite may overwrite its own text on the next call on
// this connection.
Outcome LastError(sqlite3* db) {
  return Outcome{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

Stmt Prepare(sqlite3* db, std::string_view sql, Outcome& outcome) {
  sqlite3_stmt* raw = nullptr;
  // The explicit length means `sql` needs no terminating zero. Only the first statement is
  // compiled; on failure `raw` stays null and the returned Stmt is empty.
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  outcome = rc == SQLITE_OK ? Outcome{} : LastError(db);
  return Stmt(raw);
}

Outcome Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  Outcome outcome;
  if (rc != SQLITE_OK) {
    outcome.code = sqlite3_extended_errcode(db);
    // Must be copied before `err` is freed below.
    outcome.message = err ? err : sqlite3_errstr(rc);
  }
  sqlite3_free(err);
  return outcome;
}

std::vector<std::string> QueryColumn(sqlite3* db, const char* sql, Outcome& outcome) {
  std::vector<std::string> rows;
  Stmt stmt = Prepare(db, sql, outcome);
  if (!outcome.Ok()) return rows;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  // The loop also ends on an error, so rows read before it are returned beside a failing outcome.
  outcome = rc == SQLITE_DONE ? Outcome{} : LastError(db);
  return rows;
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty view may carry one.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The two read errors are tested before masking: SQLITE_IOERR_READ (266) would otherwise reduce to
// SQLITE_IOERR (10) and return true.
bool IsEnvironmentError(int code) {
  // Short and failed reads mean the file's bytes cannot be had: treated as a damaged file.
  if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ) return false;
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT (517) becomes SQLITE_BUSY (5).
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
    case SQLITE_MISUSE:
      return true;
    // SQLITE_CORRUPT and SQLITE_NOTADB land here.
    default:
      return false;
  }
}

}  // namespace engine::sqlite
