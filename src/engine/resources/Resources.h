// Resources by path ("Stages/stage12", "Sounds/SFX/BlockHit"): files under the assets folder,
// found next to the binary (or above it, for the build tree) unless a folder is given.
// A path names a resource without its extension; the first existing file among the known
// extensions is used. A world may shadow files with texts of its own (a stage given as
// text to a play session): lookups see the texts of the world current on the calling thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

/// Access to the assets folder.
class Resources {
 public:
  /// Uses this folder as the assets root (once, at start-up: every world reads it).
  static void SetRoot(const std::string& folder);
  /// Finds the assets folder from the program's location (argv[0] or /proc/self/exe).
  static bool FindRoot(const std::string& programPath);
  /// The folder FindRoot would choose, without choosing it.
  static std::optional<std::string> Locate(const std::string& programPath);
  static const std::string& Root();

  /// The file behind a resource path, or nothing if none exists.
  static std::optional<std::string> Resolve(std::string_view path);
  /// The file behind a resource path in the assets folder `root` (files only).
  static std::optional<std::string> ResolveIn(const std::string& root, std::string_view path);
  static bool Exists(std::string_view path) { return Resolve(path).has_value(); }
  /// The whole text of a resource, or nothing if it does not exist or cannot be read.
  static std::optional<std::string> ReadText(std::string_view path);

  /// Registers an in-memory text resource of a world that shadows files there (tests,
  /// generated content).
  static void AddText(World& world, const std::string& path, std::string text);
  static void RemoveText(World& world, const std::string& path);
  static void ClearTexts(World& world);
};

}  // namespace engine
