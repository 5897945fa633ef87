/*
 * Turns a resource name into a file path or its text, asking the current world's in-memory texts
 * first and the disk second. Resolve and ReadText both take that route, while ResolveIn looks only
 * on disk, under the root it is given. The root is one string for the whole process with no lock,
 * so SetRoot or FindRoot must finish before other threads look anything up.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The assets folder: set at start-up, then only read.
struct State {
  std::string root = "assets";
};

State& S() {
  static State s;
  return s;
}

// The in-memory texts of one world.
struct WorldTexts : WorldExtension {
  std::map<std::string, std::string, std::less<>> texts;
};

// Matches the exact name and tries no extensions: a text added as "a.json" is not found as "a".
// The pointer leads into the world's map, so it dangles once that entry is erased.
const std::string* TextOf(std::string_view path) {
  World* w = World::Current();
  const WorldTexts* t = w ? w->FindExt<WorldTexts>() : nullptr;
  if (!t) return nullptr;
  auto it = t->texts.find(path);
  return it == t->texts.end() ? nullptr : &it->second;
}

// Order decides: with both a.json and a.txt present, "a" gives a.json. The empty entry comes first
// so that a path already carrying its extension matches as it is.
constexpr const char* kExtensions[] = {"", ".json", ".txt", ".wav", ".png"};

bool LooksLikeAssets(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p / "Stages", ec) || fs::is_regular_file(p / "assets.marker", ec);
}

}  // namespace

void Resources::SetRoot(const std::string& folder) {
  S().root = folder;
}

bool Resources::FindRoot(const std::string& programPath) {
  auto found = Locate(programPath);
  if (found) S().root = *found;
  return found.has_value();
}

std::optional<std::string> Resources::Locate(const std::string& programPath) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(programPath, ec);
  // Walk up from the binary's folder: an installed tree (bin/ beside share/volley/assets), a
  // build folder (which links the assets in), or the source tree above the build folder.
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    for (const fs::path& candidate : {dir / "assets", dir / "share" / "volley" / "assets"})
      if (LooksLikeAssets(candidate)) return candidate.string();
    // The parent of the root folder is the root itself, so without this stop the walk would never
    // end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

const std::string& Resources::Root() {
  return S().root;
}

std::optional<std::string> Resources::Resolve(std::string_view path) {
  // A marker rather than a path that can be opened; ReadText turns it away before reaching the
  // stream.
  if (TextOf(path)) return "memory:" + std::string(path);
  return ResolveIn(S().root, path);
}

std::optional<std::string> Resources::ResolveIn(const std::string& root, std::string_view path) {
  // Resource paths are relative names inside the assets folder: never leave it.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos)
    return std::nullopt;
  std::error_code ec;
  for (const char* ext : kExtensions) {
    fs::path p = fs::path(root) / (std::string(path) + ext);
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
  if (const std::string* text = TextOf(path)) return *text;
  auto file = Resolve(path);
  if (!file || file->rfind("memory:", 0) == 0) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Resources::AddText(World& world, const std::string& path, std::string text) {
  world.Ext<WorldTexts>().texts[path] = std::move(text);
}
void Resources::RemoveText(World& world, const std::string& path) {
  if (auto* t = world.FindExt<WorldTexts>()) t->texts.erase(path);
}
void Resources::ClearTexts(World& world) {
  if (auto* t = world.FindExt<WorldTexts>()) t->texts.clear();
}

}  // namespace engine
