// Scenes are built by functions registered by name ("Splash", "Menu", "Game", "Maker").
// Loading is requested during a frame and happens at its end: the active scene's nodes are
// destroyed (persistent nodes stay) and the builder fills the new scene root.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

class World;
class Node;

/// Registry of scene builders and the active scene's name.
class SceneManager {
 public:
  using Builder = std::function<void(World&, Node& sceneRoot)>;

  explicit SceneManager(World& world) : world_(world) {}

  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }

  /// Asks for the scene to be loaded at the end of this frame; false for an unknown name.
  bool Load(const std::string& name);
  /// Loads a scene at once (start-up, tests).
  bool LoadNow(const std::string& name);
  /// Name of the active scene ("" before any load).
  const std::string& ActiveName() const { return active_; }
  bool LoadPending() const { return !pending_.empty(); }
  /// Scenes loaded so far (a scene loaded again counts again).
  uint64_t LoadCount() const { return loads_; }

  /// Called by the world at the end of the frame.
  void ApplyPending();

 private:
  World& world_;
  std::map<std::string, Builder> builders_;
  std::string active_;
  std::string pending_;
  uint64_t loads_ = 0;
};

}  // namespace engine
