// Small helpers over the SQLite C API for the preference store: owning handles, one-shot
// statements, text binding and the split of SQLite errors into "the file is bad" and "the
// machine is in the way". Used only inside engine/prefs.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sqlite {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
/// An open connection, closed when dropped.
using Db = std::unique_ptr<sqlite3, DbCloser>;
/// A prepared statement, finalized when dropped.
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// SQLite's result code of a call and its message.
struct Outcome {
  int code = SQLITE_OK;  ///< Extended result code.
  std::string message;
  bool Ok() const { return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE; }
};

/// The connection's last error.
Outcome LastError(sqlite3* db);

/// Prepares one statement meant to be kept and reused.
Stmt Prepare(sqlite3* db, std::string_view sql, Outcome& outcome);

/// Runs fixed SQL text (one or more statements, no parameters).
Outcome Exec(sqlite3* db, const char* sql);

/// Runs one fixed query and returns the first column of every row as text.
std::vector<std::string> QueryColumn(sqlite3* db, const char* sql, Outcome& outcome);

/// Binds `text` (any bytes, any length) as a TEXT parameter; it must outlive the step.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text);

/// Whether an error comes from the surroundings (locks, memory, disk space, permissions)
/// rather than from what the file contains; such a file must not be taken for damaged.
bool IsEnvironmentError(int code);

/// Resets a statement on scope exit, so no read transaction stays open between calls.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() { sqlite3_reset(stmt_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace engine::sqlite
