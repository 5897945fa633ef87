/*
 * Starts desktop programs without waiting for them, and builds percent-encoded mailto addresses. A
 * successful launch leaves its process id in children_; later calls poll those ids without
 * blocking and drop the ones that have ended, so the list doubles as the count of running
 * programs.
 */
#include "engine/services/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace engine {
namespace {

// Works byte by byte, so a space (0x20) becomes "%20" and a multi-byte UTF-8 character becomes
// several escapes. The unsigned cast keeps c >> 4 within 0..15 for bytes above 0x7f.
std::string PercentEncode(std::string_view text, bool keepAt) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || (keepAt && c == '@');
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsPlainAddress(const std::string& address) {
  const auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string::npos) return false;
  return std::none_of(address.begin(), address.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
}

}  // namespace

ProcessLauncher::~ProcessLauncher() {
  Reap();  // programs still running go on by themselves
}

bool ProcessLauncher::Launch(const std::vector<std::string>& argv) {
  Reap();
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which stay alive through the spawn call; the null pushed
  // after them marks the end of the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  children_.push_back(pid);
  return true;
}

std::size_t ProcessLauncher::Running() {
  Reap();
  return children_.size();
}

void ProcessLauncher::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // An error also drops the id, so a child that can no longer be waited for does not stay
    // counted.
    return r == pid || r < 0;
  });
}

std::string MailtoUri(const std::string& recipient, const std::string& subject,
                      const std::string& body) {
  if (!IsPlainAddress(recipient)) return "";
  std::string uri = "mailto:" + PercentEncode(recipient, true);
  // The first field present takes '?': with an empty subject, the body follows '?' and not '&'.
  char sep = '?';
  if (!subject.empty()) {
    uri += sep;
    uri += "subject=" + PercentEncode(subject, false);
    sep = '&';
  }
  if (!body.empty()) {
    uri += sep;
    uri += "body=" + PercentEncode(body, false);
  }
  return uri;
}

}  // namespace engine
