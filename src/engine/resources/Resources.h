// Resources by path ("Stages/stage12", "Sounds/SFX/BlockHit"): files under the assets folder,
// found next to the binary (or above it, for the build tree) unless a folder is given.
// A path names a resource without its extension; the first existing file among the known
// extensions is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Access to the assets folder.
class Resources {
 public:
  /// Uses this folder as the assets root.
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

  /// Registers an in-memory text resource that shadows files (tests, generated content).
  static void AddText(const std::string& path, std::string text);
  static void RemoveText(const std::string& path);
  static void ClearTexts();
};

}  // namespace engine
