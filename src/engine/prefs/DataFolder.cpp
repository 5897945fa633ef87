// The user's data folder.
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// The view points into the environment itself, so it holds only while the variable is left
// unchanged.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// HOME is normally set; services started without it still have a password entry.
std::string HomeFromPasswd() {
  // sysconf gives -1 when there is no fixed limit, hence the fallback size.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A missing entry also returns 0, with found left null. pw_dir points into buf, so it is copied
  // into the returned string before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir)
    return pw.pw_dir;
  return {};
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::string_view explicitDir, std::string_view xdgDataHome,
                                        std::string_view home) {
  namespace fs = std::filesystem;
  if (!explicitDir.empty()) return fs::path(explicitDir);
  // A relative path falls through to the home folder.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
    return fs::path(xdgDataHome) / "volley";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "volley";
  return fs::path("volley-data");
}

std::filesystem::path DataFolder(std::string_view explicitDir) {
  // Owned rather than a view, because the password lookup may replace it.
  std::string home(Env("HOME"));
  if (home.empty()) home = HomeFromPasswd();
  return ResolveDataFolder(explicitDir, Env("XDG_DATA_HOME"), home);
}

std::filesystem::path ProfilePath(const std::filesystem::path& folder) {
  return folder / kProfileFileName;
}

}  // namespace engine
