// The SQLite store's own promises: what Open reports, that writes outlive the process that
// made them (even a killed one), that damaged files are kept aside and replaced by a working
// empty store, that a locked file is not taken for damaged, that an open store keeps the
// file to itself, and that keys reach the file as written.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ProfileHolder.h"
#include "TempDir.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Status = SqlitePreferenceStore::OpenStatus;
using test::ReadBytes;
using test::TempDir;
using test::WithSuffix;
using test::WriteBytes;

// Collects what the store logs, and keeps expected errors off the console.
class LogCapture {
 public:
  LogCapture() {
    log::SetConsole(false);
    id_ = log::AddSink([this](log::Level level, std::string_view line) {
      if (level == log::Level::Error) errors_.emplace_back(line);
    });
  }
  ~LogCapture() {
    log::RemoveSink(id_);
    log::SetConsole(true);
  }
  bool ErrorMentions(const std::string& text) const {
    for (const auto& e : errors_)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  int id_ = 0;
  std::vector<std::string> errors_;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path Profile() const { return dir_.Path() / "profile.db"; }
  const fs::path& Dir() const { return dir_.Path(); }

  // The bytes of a sound preference file spanning several pages, made in its own folder.
  std::string ValidProfileBytes() {
    const fs::path source = dir_.Path() / "source" / "profile.db";
    {
      auto opened = SqlitePreferenceStore::Open(source);
      for (int i = 0; i < 300; ++i)
        opened.store->SetString("KEY_" + std::to_string(i), std::string(40, 'a' + i % 26));
      opened.store->SetInt("COIN", 777);
    }  // closing checkpoints the log into the file
    std::string bytes = ReadBytes(source);
    EXPECT_GT(bytes.size(), 4u * 4096u);
    return bytes;
  }

  // Nothing in the folder was set aside as damaged, and the profile opens with `coins` coins.
  void ExpectNothingSetAsideAndCoins(int coins) {
    for (const auto& entry : fs::directory_iterator(Dir()))
      EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    auto later = SqlitePreferenceStore::Open(Profile());
    ASSERT_EQ(later.status, Status::Ok) << later.error;
    EXPECT_EQ(later.store->GetInt("COIN"), coins);
  }

  LogCapture logs_;

 private:
  TempDir dir_;
};

TEST_F(SqlitePreferenceStoreTest, OpenCreatesTheFolderThenFindsTheStoreAgain) {
  const fs::path path = Dir() / "data" / "volley" / "profile.db";
  {
    auto opened = SqlitePreferenceStore::Open(path);
    ASSERT_EQ(opened.status, Status::CreatedNew) << opened.error;
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.asidePath.empty());
    EXPECT_EQ(opened.store->Path(), path);
    opened.store->SetInt("LAUNCH_COUNT", 1);
  }
  auto again = SqlitePreferenceStore::Open(path);
  ASSERT_EQ(again.status, Status::Ok) << again.error;
  EXPECT_EQ(again.store->GetInt("LAUNCH_COUNT"), 1);
}

TEST_F(SqlitePreferenceStoreTest, AZeroLengthFileCountsAsNew) {
  WriteBytes(Profile(), "");
  auto opened = SqlitePreferenceStore::Open(Profile());
  EXPECT_EQ(opened.status, Status::CreatedNew) << opened.error;
  EXPECT_TRUE(opened.asidePath.empty());
}

TEST_F(SqlitePreferenceStoreTest, OpenFailsWhenTheFolderCannotBeMade) {
  WriteBytes(Dir() / "file", "x");
  auto opened = SqlitePreferenceStore::Open(Dir() / "file" / "profile.db");
  EXPECT_EQ(opened.status, Status::Failed);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.error.empty());
  EXPECT_TRUE(logs_.ErrorMentions("profile.db"));
}

TEST_F(SqlitePreferenceStoreTest, ReopeningKeepsEveryChange) {
  {
    auto s = SqlitePreferenceStore::Open(Profile()).store;
    s->SetInt("COIN", 480);
    s->SetFloat("VOLUME", 0.3f);
    s->SetString("DAILY_MISSION_DAY", "638412345678901234");
    s->SetString("CHANGES_TYPE", "text");
    s->SetInt("CHANGES_TYPE", 4);
    s->SetInt("DELETED", 1);
    s->DeleteKey("DELETED");
  }
  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::Ok) << opened.error;
  auto& s = *opened.store;
  EXPECT_EQ(s.GetInt("COIN"), 480);
  EXPECT_EQ(s.GetFloat("VOLUME"), 0.3f);
  EXPECT_EQ(s.GetString("DAILY_MISSION_DAY"), "638412345678901234");
  EXPECT_EQ(s.GetInt("CHANGES_TYPE"), 4);
  EXPECT_EQ(s.GetString("CHANGES_TYPE", "none"), "none");
  EXPECT_FALSE(s.HasKey("DELETED"));

  s.DeleteAll();
  opened.store.reset();
  auto emptied = SqlitePreferenceStore::Open(Profile());
  EXPECT_FALSE(emptied.store->HasKey("COIN"));
}

TEST_F(SqlitePreferenceStoreTest, TheFileUsesAWriteAheadLog) {
  auto opened = SqlitePreferenceStore::Open(Profile());
  opened.store->SetInt("COIN", 1);
  // Byte 18 of the header is 2 for a database in WAL mode.
  EXPECT_EQ(ReadBytes(Profile()).at(18), 2);
}

// How the child process dies right after its writes.
enum class Death { KilledByParent, KillsItself };

void PrintTo(Death d, std::ostream* os) {
  *os << (d == Death::KilledByParent ? "KilledByParent" : "KillsItself");
}

class KilledWriterTest : public SqlitePreferenceStoreTest,
                         public ::testing::WithParamInterface<Death> {};

TEST_P(KilledWriterTest, WritesSurviveTheWriterBeingKilled) {
  {
    auto s = SqlitePreferenceStore::Open(Profile()).store;
    s->SetInt("SKILL1", 2);
    s->SetString("GONE", "soon");
  }
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    auto opened = SqlitePreferenceStore::Open(Profile());
    if (!opened.store) _exit(3);
    auto& s = *opened.store;
    s.SetFloat("VOLUME", 0.25f);
    s.SetString("FirstOpen", "2024-05-01");
    s.DeleteKey("GONE");
    s.SetInt("SKILL1", 5);
    s.SetInt("COIN", 1234);
    if (GetParam() == Death::KillsItself) raise(SIGKILL);
    const char marker = 'w';
    if (write(pipeFds[1], &marker, 1) != 1) _exit(4);
    for (;;) pause();
  }
  close(pipeFds[1]);
  if (GetParam() == Death::KilledByParent) {
    char marker = 0;
    ASSERT_EQ(read(pipeFds[0], &marker, 1), 1);
    kill(pid, SIGKILL);
  }
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // The child never closed its store: the writes are in the log only, not yet in the file.
  EXPECT_GT(fs::file_size(WithSuffix(Profile(), "-wal")), 0u);

  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::Ok) << opened.error;
  auto& s = *opened.store;
  EXPECT_EQ(s.GetInt("COIN"), 1234);
  EXPECT_EQ(s.GetInt("SKILL1"), 5);
  EXPECT_EQ(s.GetFloat("VOLUME"), 0.25f);
  EXPECT_EQ(s.GetString("FirstOpen"), "2024-05-01");
  EXPECT_FALSE(s.HasKey("GONE"));
}

INSTANTIATE_TEST_SUITE_P(Death, KilledWriterTest,
                         ::testing::Values(Death::KilledByParent, Death::KillsItself),
                         [](const auto& info) {
                           return info.param == Death::KilledByParent ? "KilledByParent"
                                                                      : "KillsItself";
                         });

// A damaged profile: how to make its bytes from a sound one.
struct Damage {
  const char* name;
  std::string (*make)(const std::string& sound);
};

std::string Garbage(const std::string&) {
  std::mt19937 rng(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}
std::string PlainText(const std::string&) {
  return "COIN=500\nSKILL1=2\n";
}
std::string CutInsideHeader(const std::string& sound) {
  return sound.substr(0, 50);
}
std::string CutAfterFirstPage(const std::string& sound) {
  return sound.substr(0, 4096 + 100);
}
std::string CutInHalf(const std::string& sound) {
  return sound.substr(0, sound.size() / 2);
}
std::string OverwrittenPage(const std::string& sound) {
  std::string bytes = sound;
  for (size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}
std::string ZeroedHeader(const std::string& sound) {
  std::string bytes = sound;
  std::fill(bytes.begin(), bytes.begin() + 100, '\0');
  return bytes;
}

// Another program's SQLite database, sound in itself.
std::string ForeignDatabase(const std::string&) {
  const fs::path path = fs::temp_directory_path() / ("volley-foreign-" + std::to_string(getpid()));
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE scores(name TEXT, points INTEGER);"
               "INSERT INTO scores VALUES ('ann', 3);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

// A table named like ours with other columns, in a file without our stamp.
std::string LookalikeDatabase(const std::string&) {
  const fs::path path =
      fs::temp_directory_path() / ("volley-lookalike-" + std::to_string(getpid()));
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES ('COIN', '9');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedFileTest : public SqlitePreferenceStoreTest,
                        public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsideAndAFreshStoreStarts) {
  const std::string damaged = GetParam().make(ValidProfileBytes());
  WriteBytes(Profile(), damaged);

  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::RecoveredFromCorrupt)
      << ToString(opened.status) << ": " << opened.error;
  ASSERT_TRUE(opened.store);
  EXPECT_FALSE(opened.error.empty());
  EXPECT_EQ(opened.asidePath.parent_path(), Profile().parent_path());
  EXPECT_EQ(opened.asidePath.filename().string().rfind("profile.db.corrupt-", 0), 0u)
      << opened.asidePath;
  EXPECT_TRUE(ReadBytes(opened.asidePath) == damaged) << "the damaged bytes changed";
  EXPECT_TRUE(logs_.ErrorMentions(opened.asidePath.string()));

  auto& s = *opened.store;
  EXPECT_FALSE(s.HasKey("COIN"));
  EXPECT_FALSE(s.HasKey("KEY_0"));
  s.SetInt("COIN", 500);
  opened.store.reset();

  auto again = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(again.status, Status::Ok) << again.error;
  EXPECT_EQ(again.store->GetInt("COIN"), 500);
  EXPECT_TRUE(ReadBytes(opened.asidePath) == damaged) << "the damaged bytes changed";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileTest,
                         ::testing::Values(Damage{"Garbage", Garbage},
                                           Damage{"PlainText", PlainText},
                                           Damage{"CutInsideHeader", CutInsideHeader},
                                           Damage{"CutAfterFirstPage", CutAfterFirstPage},
                                           Damage{"CutInHalf", CutInHalf},
                                           Damage{"OverwrittenPage", OverwrittenPage},
                                           Damage{"ZeroedHeader", ZeroedHeader},
                                           Damage{"ForeignDatabase", ForeignDatabase},
                                           Damage{"LookalikeDatabase", LookalikeDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, TheLogOfADamagedFileGoesAsideAndIsNotReplayed) {
  WriteBytes(Profile(), ValidProfileBytes());
  // A killed writer leaves its last change in the -wal file beside the database...
  ASSERT_TRUE(WriteInChildAndKillIt(Profile(), "LAST_WRITE", 1234));
  const std::string walBytes = ReadBytes(WithSuffix(Profile(), "-wal"));
  ASSERT_FALSE(walBytes.empty());
  // ...and then the database itself is ruined.
  const std::string damaged = Garbage({});
  WriteBytes(Profile(), damaged);

  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::RecoveredFromCorrupt) << opened.error;
  EXPECT_TRUE(ReadBytes(opened.asidePath) == damaged) << "the damaged bytes changed";
  EXPECT_TRUE(ReadBytes(WithSuffix(opened.asidePath, "-wal")) == walBytes) << "the log changed";
  EXPECT_TRUE(fs::exists(WithSuffix(opened.asidePath, "-shm")));
  // The old log would otherwise be replayed into the fresh file.
  EXPECT_FALSE(opened.store->HasKey("LAST_WRITE"));
  EXPECT_FALSE(opened.store->HasKey("COIN"));
}

TEST_F(SqlitePreferenceStoreTest, ALockedFileIsNotTakenForDamaged) {
  SqlitePreferenceStore::Open(Profile()).store->SetInt("COIN", 9);
  // Another program holds the file exclusively: nobody else may even read it.
  ExclusiveHolder other(Profile());
  ASSERT_TRUE(other.Holding()) << other.Error();

  auto opened = SqlitePreferenceStore::Open(Profile());
  EXPECT_EQ(opened.status, Status::Failed);
  EXPECT_FALSE(opened.store);
  EXPECT_TRUE(opened.asidePath.empty());
  other.Release();

  ExpectNothingSetAsideAndCoins(9);
}

// The store keeps the file to itself while open; a second opener must fail cleanly, never
// take the held file for damaged, and leave the owner undisturbed.
TEST_F(SqlitePreferenceStoreTest, ASecondStoreCannotOpenTheFileWhileTheFirstHasIt) {
  SqlitePreferenceStore::Open(Profile()).store->SetInt("COIN", 1);
  auto first = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(first.status, Status::Ok) << first.error;

  // Before the first store has written anything: the file is held from Open on.
  auto second = SqlitePreferenceStore::Open(Profile());
  EXPECT_EQ(second.status, Status::Failed);
  EXPECT_FALSE(second.store);
  EXPECT_FALSE(second.error.empty());
  EXPECT_TRUE(second.inUse);

  first.store->SetInt("COIN", 12);
  EXPECT_EQ(first.store->GetInt("COIN"), 12);
  first.store.reset();
  ExpectNothingSetAsideAndCoins(12);
}

TEST_F(SqlitePreferenceStoreTest, AnotherProcessCanOpenTheProfileOnlyOnceItsOwnerIsGone) {
  const pid_t pid = HoldProfileInChild(Profile());
  ASSERT_GT(pid, 0);

  auto whileHeld = SqlitePreferenceStore::Open(Profile());
  EXPECT_EQ(whileHeld.status, Status::Failed) << whileHeld.error;
  EXPECT_FALSE(whileHeld.store);

  // A crashed owner leaves no lock behind: the next start gets the profile and its writes.
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  auto afterwards = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(afterwards.status, Status::Ok) << afterwards.error;
  EXPECT_EQ(afterwards.store->GetInt("COIN"), 34);
}

TEST_F(SqlitePreferenceStoreTest, OpenFoldsAKilledWritersLogIntoTheFile) {
  ASSERT_TRUE(WriteInChildAndKillIt(Profile(), "COIN", 56));
  ASSERT_GT(fs::file_size(WithSuffix(Profile(), "-wal")), 0u);

  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::Ok) << opened.error;
  // The session starts with an empty log, and the file alone holds the killed writer's write.
  EXPECT_EQ(fs::file_size(WithSuffix(Profile(), "-wal")), 0u);
  const fs::path copy = Dir() / "copy.db";
  WriteBytes(copy, ReadBytes(Profile()));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'COIN'", -1, &stmt, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 56);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// A support tool reading the profile while the game plays: neither keeps the other out.
TEST_F(SqlitePreferenceStoreTest, AReaderNeitherKeepsTheWriterOutNorChangesTheFile) {
  SqlitePreferenceStore::Open(Profile()).store->SetInt("COIN", 9);
  auto reader = SqlitePreferenceStore::OpenReadOnly(Profile());
  ASSERT_EQ(reader.status, Status::Ok) << reader.error;
  ASSERT_TRUE(reader.store->ReadOnly());
  EXPECT_EQ(reader.store->GetInt("COIN"), 9);

  auto writer = SqlitePreferenceStore::Open(Profile(), std::chrono::milliseconds(0));
  ASSERT_EQ(writer.status, Status::Ok) << writer.error;
  EXPECT_FALSE(writer.store->ReadOnly());
  writer.store->SetInt("COIN", 12);
  writer.store->SetString("FirstOpen", "2024-05-01");
  EXPECT_EQ(reader.store->GetInt("COIN"), 12) << "the reader sees each committed write";
  writer.store->SetInt("COIN", 13);
  EXPECT_EQ(reader.store->GetInt("COIN"), 13);
  auto second = SqlitePreferenceStore::OpenReadOnly(Profile());
  ASSERT_EQ(second.status, Status::Ok) << second.error;
  using Entries = std::vector<std::pair<std::string, PreferenceValue>>;
  EXPECT_EQ(second.store->Entries(),
            (Entries{{"COIN", PreferenceValue(13)}, {"FirstOpen", PreferenceValue("2024-05-01")}}));

  // The reader's writes change nothing.
  reader.store->SetInt("COIN", 1);
  reader.store->DeleteKey("FirstOpen");
  reader.store->DeleteAll();
  EXPECT_TRUE(logs_.ErrorMentions("reading only"));
  EXPECT_EQ(writer.store->GetInt("COIN"), 13);
  EXPECT_EQ(writer.store->GetString("FirstOpen"), "2024-05-01");

  // The writer closes first; the readers' files are still the writer's to fold.
  writer.store.reset();
  EXPECT_EQ(reader.store->GetInt("COIN"), 13);
  reader.store.reset();
  second.store.reset();
  auto again = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(again.status, Status::Ok) << again.error;
  EXPECT_EQ(again.store->GetInt("COIN"), 13);
  EXPECT_EQ(again.store->GetString("FirstOpen"), "2024-05-01");
}

TEST_F(SqlitePreferenceStoreTest, AReaderOpensBesideTheWriter) {
  auto writer = SqlitePreferenceStore::Open(Profile());
  ASSERT_TRUE(writer.store);
  writer.store->SetInt("SKILL1", 4);
  auto reader = SqlitePreferenceStore::OpenReadOnly(Profile());
  ASSERT_EQ(reader.status, Status::Ok) << reader.error;
  EXPECT_EQ(reader.store->GetInt("SKILL1"), 4);
  writer.store->SetInt("SKILL1", 5);
  EXPECT_EQ(reader.store->GetInt("SKILL1"), 5);
  EXPECT_TRUE(reader.store->HasKey("SKILL1"));
}

// A reader never makes, repairs or moves a file, whatever it finds.
TEST_F(SqlitePreferenceStoreTest, AReaderLeavesWhatItCannotReadAsItIs) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no file at all
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"empty file", std::string()},
      {"garbage", Garbage({})},
      {"another program's database", ForeignDatabase({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Dir() / "r");
    fs::create_directories(Dir() / "r");
    const fs::path path = Dir() / "r" / "profile.db";
    if (c.bytes) WriteBytes(path, *c.bytes);
    auto reader = SqlitePreferenceStore::OpenReadOnly(path);
    EXPECT_EQ(reader.status, Status::Failed);
    EXPECT_FALSE(reader.store);
    EXPECT_FALSE(reader.error.empty());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Dir() / "r")) files.push_back(entry.path());
    if (c.bytes) {
      EXPECT_EQ(files, std::vector<fs::path>{path});
      EXPECT_TRUE(ReadBytes(path) == *c.bytes) << "the file changed";
    } else {
      EXPECT_TRUE(files.empty()) << files.front();
    }
  }
}

// The game starts while a support tool has the profile open in another process: the game
// takes the profile and saves, and the tool sees what it saved.
TEST_F(SqlitePreferenceStoreTest, AGameStartedWhileAReaderIsOpenStillSaves) {
  SqlitePreferenceStore::Open(Profile()).store->SetInt("COIN", 20);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    close(go[1]);
    auto reader = SqlitePreferenceStore::OpenReadOnly(Profile());
    if (!reader.store || reader.store->GetInt("COIN") != 20) _exit(3);
    const char marker = 'r';
    if (write(ready[1], &marker, 1) != 1) _exit(4);
    char answer = 0;
    if (read(go[0], &answer, 1) != 1) _exit(5);
    _exit(reader.store->GetInt("COIN") == 21 ? 0 : 6);
  }
  close(ready[1]);
  close(go[0]);
  char marker = 0;
  ASSERT_EQ(read(ready[0], &marker, 1), 1);

  auto game = SqlitePreferenceStore::Open(Profile());
  EXPECT_EQ(game.status, Status::Ok) << game.error;
  ASSERT_TRUE(game.store);
  game.store->SetInt("COIN", 21);
  ASSERT_EQ(write(go[1], &marker, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader status " << status;
  close(ready[0]);
  close(go[1]);
  game.store.reset();
  EXPECT_EQ(SqlitePreferenceStore::Open(Profile()).store->GetInt("COIN"), 21);
}

TEST_F(SqlitePreferenceStoreTest, KeysReachTheFileAsWritten) {
  const std::vector<std::string> keys = {"'); DROP TABLE prefs; --", "it's \"quoted\"", "코인",
                                         std::string("A\0B", 3)};
  {
    auto s = SqlitePreferenceStore::Open(Profile()).store;
    for (const auto& k : keys) s->SetString(k, k);
  }
  // Read the file with plain SQLite: the table survived and holds the exact bytes.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(Profile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  std::vector<std::string> found;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string key(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                    sqlite3_column_bytes(stmt, 0));
    std::string value(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                      sqlite3_column_bytes(stmt, 1));
    EXPECT_EQ(key, value);
    found.push_back(key);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  std::vector<std::string> expected = keys;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

// --- The log off the write path -----------------------------------------------------------

// Writes only append to the log; Checkpoint folds it into the file and starts it over.
TEST_F(SqlitePreferenceStoreTest, WritesOnlyAppendToTheLogUntilACheckpointFoldsIt) {
  auto opened = SqlitePreferenceStore::Open(Profile());
  auto& s = *opened.store;
  const fs::path wal = WithSuffix(Profile(), "-wal");
  uintmax_t lastSize = 0;
  int lastPages = 0;
  for (int i = 0; i < 1500; ++i) {
    s.SetInt("COIN", i);
    // Never folded by a write: the log only grows.
    ASSERT_GT(s.LogPages(), lastPages) << "write " << i;
    ASSERT_GE(fs::file_size(wal), lastSize) << "write " << i;
    lastPages = s.LogPages();
    lastSize = fs::file_size(wal);
  }
  EXPECT_GT(lastSize, uintmax_t(1500) * 4096);

  s.Checkpoint();
  EXPECT_LE(s.LogPages(), 1);
  EXPECT_LE(fs::file_size(wal), uintmax_t(SqlitePreferenceStore::kLogSizeLimit));
  // The file alone now holds the value: a copy of it without the log reads it.
  const fs::path copy = Dir() / "copy.db";
  WriteBytes(copy, ReadBytes(Profile()));
  auto reader = SqlitePreferenceStore::OpenReadOnly(copy);
  ASSERT_EQ(reader.status, Status::Ok) << reader.error;
  EXPECT_EQ(reader.store->GetInt("COIN"), 1499);
  // And the log starts over: the next writes land at its beginning.
  s.SetInt("COIN", 7);
  EXPECT_LE(s.LogPages(), 3);
  EXPECT_EQ(s.GetInt("COIN"), 7);
}

// Without any checkpoint the log still stays bounded: the write that fills it folds it.
TEST_F(SqlitePreferenceStoreTest, TheLogIsFoldedWhenItGrowsTooLongWithoutACheckpoint) {
  auto opened = SqlitePreferenceStore::Open(Profile());
  auto& s = *opened.store;
  const fs::path wal = WithSuffix(Profile(), "-wal");
  const uintmax_t bound = uintmax_t(SqlitePreferenceStore::kFoldAtPages + 1) * (4096 + 24) + 32;
  int folds = 0, lastPages = 0;
  for (int i = 0; i < SqlitePreferenceStore::kFoldAtPages * 2 + 100; ++i) {
    s.SetString("SCORE1_STAGE", "{\"items\":[" + std::to_string(i) + "]}");
    ASSERT_LE(s.LogPages(), SqlitePreferenceStore::kFoldAtPages) << "write " << i;
    ASSERT_LE(fs::file_size(wal), bound) << "write " << i;
    if (s.LogPages() < lastPages) ++folds;
    lastPages = s.LogPages();
  }
  EXPECT_EQ(folds, 2);
  EXPECT_EQ(s.GetString("SCORE1_STAGE"),
            "{\"items\":[" + std::to_string(SqlitePreferenceStore::kFoldAtPages * 2 + 99) + "]}");
}

// A reader reading through the log while the writer checkpoints sees every committed value,
// and a checkpoint on a reader does nothing.
TEST_F(SqlitePreferenceStoreTest, ACheckpointBesideAReaderKeepsWhatTheReaderSees) {
  auto writer = SqlitePreferenceStore::Open(Profile());
  for (int i = 0; i < 100; ++i) writer.store->SetInt("K" + std::to_string(i), i);
  auto reader = SqlitePreferenceStore::OpenReadOnly(Profile());
  ASSERT_EQ(reader.status, Status::Ok) << reader.error;
  reader.store->Checkpoint();
  EXPECT_GT(writer.store->LogPages(), 99);
  writer.store->Checkpoint();
  writer.store->SetInt("K0", 1000);
  EXPECT_EQ(reader.store->GetInt("K0"), 1000);
  EXPECT_EQ(reader.store->GetInt("K99"), 99);
  EXPECT_EQ(reader.store->Entries().size(), 100u);
}

// A writer killed in the middle of a long burst of writes, checkpoints and log folds among
// them: every value it had written before the kill reads back.
TEST_F(SqlitePreferenceStoreTest, AWriterKilledDuringABurstLosesNothingItWrote) {
  constexpr int kWrites = SqlitePreferenceStore::kFoldAtPages * 2;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    auto opened = SqlitePreferenceStore::Open(Profile());
    if (!opened.store) _exit(3);
    for (int i = 0;; ++i) {
      // Keys of their own and one key written over and over.
      opened.store->SetInt("KEY_" + std::to_string(i % 5000), i);
      opened.store->SetInt("LAST", i);
      if (i % 700 == 699) opened.store->Checkpoint();
      // Told after the write returned: the parent may kill at any moment from here on.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(pipeFds[1]);
  int last = -1;
  while (last < kWrites) {
    int i = 0;
    ASSERT_EQ(read(pipeFds[0], &i, sizeof i), static_cast<ssize_t>(sizeof i));
    last = i;
  }
  kill(pid, SIGKILL);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto opened = SqlitePreferenceStore::Open(Profile());
  ASSERT_EQ(opened.status, Status::Ok) << opened.error;
  auto& s = *opened.store;
  // The child may have written a little more after its last report, never less.
  const int lastSeen = s.GetInt("LAST", -1);
  EXPECT_GE(lastSeen, last);
  for (int k = 0; k < 5000; ++k) {
    // The latest write of key k at or before the last "LAST" the file holds; the write right
    // after it (its own key first) may have been made before the kill.
    const int expected = lastSeen - ((lastSeen - k) % 5000 + 5000) % 5000;
    const int got = s.GetInt("KEY_" + std::to_string(k), -1);
    if ((lastSeen + 1) % 5000 == k && got == lastSeen + 1) continue;
    ASSERT_EQ(got, expected) << "key " << k;
  }
}

}  // namespace
}  // namespace engine
