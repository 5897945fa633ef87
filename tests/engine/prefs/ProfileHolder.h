// A second copy of the game in a child process: it opens the profile, stores 34 coins and
// holds the profile until it is killed, as a copy of the game left running would.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace engine
