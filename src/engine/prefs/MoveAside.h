// Puts a damaged database file out of the way without losing it: the file and its SQLite
// companions (-wal, -shm, -journal) are renamed to "<file>.corrupt-<UTC time>" (plus "-wal"
// and so on), so a fresh database can start under the old name. Nothing is ever deleted; the
// player or support can still inspect or repair the old bytes.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

/// Where a damaged file went.
struct MoveAsideResult {
  bool moved = false;           ///< The file and every companion left the old names.
  std::filesystem::path aside;  ///< The file's new name; companions append their suffix.
  std::string error;            ///< Why not, when `moved` is false.
};

/// Renames `file` and its companions to the first free "<file>.corrupt-<time>[-n]" name.
MoveAsideResult MoveAside(const std::filesystem::path& file,
                          std::chrono::system_clock::time_point now);

}  // namespace engine
