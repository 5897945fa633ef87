// Starts another program of the desktop (the mail handler, a file viewer) the safe way:
// posix_spawnp with an argument vector, never through a shell, so no text the game passes
// can turn into a command. The program runs on its own; the launcher does not wait for it,
// and reaps the programs it started once they have ended.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Starts a program found on PATH; argv[0] is the program. False if it could not start.
using LaunchProgram = std::function<bool(const std::vector<std::string>& argv)>;

/// Programs started by one owner.
class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  /// Starts argv[0] with the arguments; false (and nothing started) when it cannot.
  bool Launch(const std::vector<std::string>& argv);

  /// Programs started and not yet seen to end.
  std::size_t Running();

 private:
  void Reap();
  std::vector<pid_t> children_;
};

/// The mailto: address of an e-mail to one recipient with a subject and a body; every
/// byte but letters, digits and "-._~" (and "@" in the address) is percent-encoded, so
/// "?", "&", "#", "%" or a line break in any part cannot change the message. Empty when the
/// recipient is not a plain address (one "@" between non-empty parts, no spaces or
/// control characters).
std::string MailtoUri(const std::string& recipient, const std::string& subject,
                      const std::string& body);

}  // namespace engine
