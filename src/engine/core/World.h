// The live tree and its frame loop. A world holds two roots: the persistent root (nodes kept
// across scene changes) and the root of the active scene. One frame runs, in this order:
//   1. time advances (real frame time × time scale), input for the frame is taken
//   2. buttons receive the touch (press, release, click)
//   3. Start of components that have not started, then Update of every active component
//      (persistent root first, then the scene, each in tree order); components created during
//      the frame start on the next one
//   4. timed sequences advance, then tweens
//   5. frame hooks run (callbacks queued for the main thread)
//   6. interface nodes are placed by their rectangle layouts (RectLayout)
//   7. nodes destroyed during the frame are deleted, then a requested scene is loaded
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/seq/SequenceRunner.h"

namespace engine {

class Button;
class TweenRunner;
class SceneManager;

/// A service attached to a world by a module the core does not know (collision, audio).
class WorldExtension {
 public:
  virtual ~WorldExtension() = default;
};

/// The live node tree with its time, input, camera, sequences and scenes.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world game code talks to (the most recently created or made current one).
  static World* Current();
  void MakeCurrent();

  Node& SceneRoot() { return *sceneRoot_; }
  Node& PersistentRoot() { return *persistentRoot_; }
  const Node& SceneRoot() const { return *sceneRoot_; }
  const Node& PersistentRoot() const { return *persistentRoot_; }

  const FrameTime& Time() const { return time_; }
  FrameTime& MutableTime() { return time_; }
  void SetTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }

  const InputFrame& Input() const { return input_; }
  Camera& GetCamera() { return camera_; }
  const Camera& GetCamera() const { return camera_; }

  SequenceRunner& Sequences() { return sequences_; }
  TweenRunner& Tweens() { return *tweens_; }
  SceneManager& Scenes() { return *scenes_; }

  /// The extension of type T, created on first use.
  template <class T>
  T& Ext() {
    for (auto& e : extensions_)
      if (auto* t = dynamic_cast<T*>(e.get())) return *t;
    extensions_.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*extensions_.back());
  }

  /// Runs fn once per frame after the sequences and tweens (main-thread callback queues).
  void AddFrameHook(std::function<void()> fn) { frameHooks_.push_back(std::move(fn)); }

  /// Runs one whole frame of realDt seconds with the given input.
  void RunFrame(double realDt, const InputFrame& input);

  /// Deletes destroyed nodes now (the end-of-frame step; tests may call it directly).
  void FlushDestroyed();

  /// Destroys every node of the active scene (not the persistent ones) and names the new one.
  void ResetScene(const std::string& name);

  /// Number of live nodes in the tree (both roots included), for leak checks.
  size_t NodeCount() const;

  // Used by nodes and components.
  void QueueDestroy(Node* n) { pendingDestroy_.push_back(Handle<Node>(n)); }
  void QueueDestroy(Component* c) { pendingComponentDestroy_.push_back(Handle<Component>(c)); }
  void Bury(std::unique_ptr<Node> n) { graveyard_.push_back(std::move(n)); }
  bool InFrame() const { return inFrame_; }
  /// Changes whenever a node carrying colliders moves, appears or goes: the collision
  /// glue refreshes its shapes when it sees a new value.
  uint64_t ColliderEpoch() const { return colliderEpoch_; }
  void BumpColliderEpoch() { ++colliderEpoch_; }

 private:
  void DispatchButtons();
  void CollectActive(Node& n, std::vector<Component*>& out);

  std::unique_ptr<Node> persistentRoot_;
  std::unique_ptr<Node> sceneRoot_;
  FrameTime time_;
  InputFrame input_;
  Camera camera_;
  SequenceRunner sequences_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<WorldExtension>> extensions_;
  std::vector<std::function<void()>> frameHooks_;
  std::vector<Handle<Node>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Component*> scratch_;
  Handle<Button> pressedButton_;
  bool inFrame_ = false;
  uint64_t colliderEpoch_ = 1;
  World* previous_ = nullptr;
};

}  // namespace engine
