// The layout of a preference database and the checks an existing file must pass before the
// store trusts it: SQLite can read it, its integrity check passes, and it carries this
// store's application id, version and table. One table, `prefs(key, kind, value)`, where
// `kind` is the index of the value's type in PreferenceValue.
#pragma once

#include <string>

#include "engine/prefs/SqliteDb.h"

namespace engine::sqlite {

/// What an opened file turned out to be.
enum class FileState {
  Ready,    ///< A preference database in good order.
  Empty,    ///< An empty database (new or zero-length file): needs the schema.
  Damaged,  ///< Not a usable preference database; must be moved aside.
  Failure,  ///< Could not be checked for reasons outside the file (locks, memory...).
};

/// The verdict on a file and why.
struct FileCheck {
  FileState state = FileState::Failure;
  std::string message;
};

/// Checks the database `db` is connected to, reading but never writing it.
FileCheck CheckPreferenceFile(sqlite3* db);

/// Creates the preference table and stamps the file as a preference database.
Outcome CreatePreferenceSchema(sqlite3* db);

/// Writes the file's version stamp again, unchanged: the smallest write there is. After a
/// complete checkpoint it starts the write-ahead log over (and pays for syncing the log's
/// new header), so that the next real write does not.
Outcome RestampPreferenceFile(sqlite3* db);

}  // namespace engine::sqlite
