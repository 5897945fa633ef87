// Others at the profile: a second copy of the game in a child process that opens the
// profile, stores 34 coins and holds the profile until it is killed, as a copy of the game
// left running would; a copy killed while it writes; another program locking the file.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {

/// Forks a child that opens `profile`, writes "COIN" = 34 and waits; returns once the child
/// has written (its pid), or -1 if the child could not be started or did not get that far.
inline pid_t HoldProfileInChild(const std::filesystem::path& profile) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(pipeFds[0]);
    auto opened = SqlitePreferenceStore::Open(profile);
    if (!opened.store) _exit(3);
    opened.store->SetInt("COIN", 34);
    const char marker = 'w';
    if (write(pipeFds[1], &marker, 1) != 1) _exit(4);
    for (;;) pause();
  }
  close(pipeFds[1]);
  char marker = 0;
  const bool holding = read(pipeFds[0], &marker, 1) == 1;
  close(pipeFds[0]);
  if (!holding) {
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

/// Forks a child that opens `profile`, sets the int `key` to `value` and is killed before it
/// closes the store (its write is left in the log beside the file); true once the child is
/// gone.
inline bool WriteInChildAndKillIt(const std::filesystem::path& profile, const std::string& key,
                                  int value) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    auto opened = SqlitePreferenceStore::Open(profile);
    if (!opened.store) _exit(3);
    opened.store->SetInt(key, value);
    raise(SIGKILL);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid;
}

/// Another program holding the profile's file exclusively, so that nobody else may even read
/// it, until Release or its end.
class ExclusiveHolder {
 public:
  explicit ExclusiveHolder(const std::filesystem::path& profile) {
    if (sqlite3_open(profile.c_str(), &db_) != SQLITE_OK) {
      error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return;
    }
    holding_ = sqlite3_exec(db_,
                            "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                            "UPDATE prefs SET value = value;",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!holding_) error_ = sqlite3_errmsg(db_);
  }
  ~ExclusiveHolder() { Release(); }
  ExclusiveHolder(const ExclusiveHolder&) = delete;
  ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

  bool Holding() const { return holding_; }
  const std::string& Error() const { return error_; }
  /// Lets the file go.
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    holding_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool holding_ = false;
  std::string error_;
};

}  // namespace engine
