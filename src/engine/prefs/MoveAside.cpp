// Renaming damaged database files aside.
#include "engine/prefs/MoveAside.h"

#include <array>
#include <ctime>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A leftover -wal next to a fresh database would be replayed into it, so the companions
// must leave together with the file.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool Occupied(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// An aside name that neither the file nor any companion would collide with.
bool FreeAsideName(const fs::path& aside) {
  if (Occupied(aside)) return false;
  for (std::string_view c : kCompanions) {
    if (Occupied(WithSuffix(aside, c))) return false;
  }
  return true;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

MoveAsideResult MoveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  MoveAsideResult result;
  const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp(now));
  fs::path aside = base;
  for (int n = 2; !FreeAsideName(aside); ++n) {
    if (n > 1000) {
      result.error = "no free name to move " + file.string() + " aside";
      return result;
    }
    aside = WithSuffix(base, std::string(1, '-').append(std::to_string(n)));
  }
  result.aside = aside;

  std::error_code ec;
  if (Occupied(file)) {
    fs::rename(file, aside, ec);
    if (ec) {
      result.error = "cannot move " + file.string() + " aside: " + ec.message();
      return result;
    }
  }
  for (std::string_view c : kCompanions) {
    const fs::path from = WithSuffix(file, c);
    if (!Occupied(from)) continue;
    fs::rename(from, WithSuffix(aside, c), ec);
    if (ec) {
      result.error = "cannot move " + from.string() + " aside: " + ec.message();
      return result;
    }
  }
  result.moved = true;
  return result;
}

}  // namespace engine
