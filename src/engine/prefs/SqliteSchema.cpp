// Preference database layout and checks.
#include "engine/prefs/SqliteSchema.h"

#include <vector>

namespace engine::sqlite {
namespace {

// "VLLY": marks the file as ours, so another program's database is not taken for one.
constexpr long long kApplicationId = 1447840857;
constexpr long long kSchemaVersion = 1;

// The verdict for a failed step: the file is to blame unless the surroundings are.
FileCheck FromError(const Outcome& outcome, const std::string& what) {
  FileState state = IsEnvironmentError(outcome.code) ? FileState::Failure : FileState::Damaged;
  return FileCheck{state, what + ": " + outcome.message};
}

FileCheck Damaged(std::string message) {
  return FileCheck{FileState::Damaged, std::move(message)};
}

}  // namespace

FileCheck CheckPreferenceFile(sqlite3* db) {
  Outcome outcome;
  // The first read of the file: garbage fails here with "file is not a database".
  auto objects = QueryColumn(db, "SELECT count(*) FROM sqlite_schema", outcome);
  if (!outcome.Ok()) return FromError(outcome, "cannot read the file");
  auto appId = QueryColumn(db, "PRAGMA application_id", outcome);
  if (!outcome.Ok()) return FromError(outcome, "cannot read the header");
  auto version = QueryColumn(db, "PRAGMA user_version", outcome);
  if (!outcome.Ok()) return FromError(outcome, "cannot read the header");
  if (objects.size() != 1 || appId.size() != 1 || version.size() != 1)
    return Damaged("unreadable header");

  if (objects[0] == "0" && appId[0] == "0" && version[0] == "0")
    return FileCheck{FileState::Empty, {}};

  auto integrity = QueryColumn(db, "PRAGMA integrity_check", outcome);
  if (!outcome.Ok()) return FromError(outcome, "integrity check failed");
  if (integrity.empty() || integrity[0] != "ok")
    return Damaged("integrity check failed: " + (integrity.empty() ? "" : integrity[0]));

  if (appId[0] != std::to_string(kApplicationId))
    return Damaged("not a preference database (application id " + appId[0] + ")");
  if (version[0] != std::to_string(kSchemaVersion))
    return Damaged("unknown preference database version " + version[0]);
  auto columns = QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')", outcome);
  if (!outcome.Ok()) return FromError(outcome, "cannot read the table layout");
  if (columns != std::vector<std::string>{"key", "kind", "value"})
    return Damaged("unexpected preference table layout");
  return FileCheck{FileState::Ready, {}};
}

Outcome CreatePreferenceSchema(sqlite3* db) {
  // WITHOUT ROWID: the key is the only index, so a lookup or write touches one b-tree.
  static const std::string kSql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS prefs("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
      "  value"
      ") WITHOUT ROWID;"
      "PRAGMA application_id = " +
      std::to_string(kApplicationId) +
      ";"
      "PRAGMA user_version = " +
      std::to_string(kSchemaVersion) +
      ";"
      "COMMIT;";
  Outcome outcome = Exec(db, kSql.c_str());
  if (!outcome.Ok()) Exec(db, "ROLLBACK");
  return outcome;
}

Outcome RestampPreferenceFile(sqlite3* db) {
  static const std::string kSql = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  return Exec(db, kSql.c_str());
}

}  // namespace engine::sqlite
