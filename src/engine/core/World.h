// The live tree and its frame loop. A world holds two roots: the persistent root (nodes kept
// across scene changes) and the root of the active scene. One frame runs, in this order:
//   1. time advances (real frame time × time scale), input for the frame is taken, and the
//      keyboard's focus takes its keys (Tab moves it, Enter or Space taps the focused button)
//   2. buttons receive the touch (press, release, click)
//   3. Start of components that have not started, then Update of every active component
//      (persistent root first, then the scene, each in tree order); components created during
//      the frame start on the next one
//   4. timed sequences advance, then tweens
//   5. frame hooks run (callbacks queued for the main thread)
//   6. interface nodes are placed by their rectangle layouts (RectLayout)
//   7. nodes destroyed during the frame are deleted, then a requested scene is loaded
//
// Everything a game session changes belongs to its world: the random generator, the one
// instance of each manager and singleton, and the state modules attach as extensions (the
// profile's store, the platform services, the popup stack, in-memory resources, ...). Two
// worlds share nothing they change, so they can run side by side, even on two threads; one
// world is used by one thread at a time, and ends on the thread it was made on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/seq/SequenceRunner.h"

namespace engine {

class Button;
class World;
class TweenRunner;
class SceneManager;

/// A service attached to a world by a module the core does not know (collision, audio).
class WorldExtension {
 public:
  virtual ~WorldExtension() = default;
};

namespace detail {
/// A number per class, drawn on first use: the slot of its instance or extension in every
/// world. The numbering is fixed once drawn and holds no game state.
size_t NextWorldSlot();
/// The world becomes this thread's current one if it has none (a lone world needs no scope).
void AdoptIfNoneCurrent(engine::World& world);
/// The world is no longer this thread's current one.
void ForgetIfCurrent(engine::World& world);
template <class T>
size_t WorldSlot() {
  static const size_t slot = NextWorldSlot();
  return slot;
}
}  // namespace detail

/// The live node tree with its time, input, camera, sequences and scenes.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world game code on this thread talks to: the one running its frame, else the one
  /// a Scope made current, else the first world created on this thread while it lives.
  static World* Current();

  /// Makes a world current on this thread while it lives (calls into a world from outside
  /// its frames: tools, tests); the world current before comes back when it ends.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  Node& SceneRoot() { return *sceneRoot_; }
  Node& PersistentRoot() { return *persistentRoot_; }
  const Node& SceneRoot() const { return *sceneRoot_; }
  const Node& PersistentRoot() const { return *persistentRoot_; }

  const FrameTime& Time() const { return time_; }
  FrameTime& MutableTime() { return time_; }
  void SetTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }
  /// The frame's times as game code reads them (single precision).
  float DeltaTime() const { return static_cast<float>(time_.deltaTime); }
  float UnscaledDeltaTime() const { return static_cast<float>(time_.unscaledDeltaTime); }
  float TimeScale() const { return static_cast<float>(time_.timeScale); }
  /// Whether particle effects are made: a world nobody looks at (a tool's copy of the field)
  /// may go without them. Effects are only drawn: nothing the game decides reads them.
  bool EffectsShown() const { return effectsShown_; }
  void ShowEffects(bool shown) { effectsShown_ = shown; }

  /// The world's random generator: every draw of its game comes from here.
  Random& Rng() { return rng_; }

  const InputFrame& Input() const { return input_; }
  Camera& GetCamera() { return camera_; }
  const Camera& GetCamera() const { return camera_; }

  SequenceRunner& Sequences() { return sequences_; }
  TweenRunner& Tweens() { return *tweens_; }
  SceneManager& Scenes() { return *scenes_; }

  /// The extension of type T, created on first use (from the world, if T takes one).
  template <class T>
  T& Ext() {
    if (T* t = FindExt<T>()) return *t;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>)
      made = std::make_unique<T>(*this);
    else
      made = std::make_unique<T>();
    T* t = made.get();
    const size_t slot = detail::WorldSlot<T>();
    if (extBySlot_.size() <= slot) extBySlot_.resize(slot + 1, nullptr);
    extBySlot_[slot] = t;
    extensions_.push_back({slot, std::move(made)});
    return *t;
  }
  /// The extension of type T if one was made, else nullptr.
  template <class T>
  T* FindExt() const {
    const size_t slot = detail::WorldSlot<T>();
    return slot < extBySlot_.size() ? static_cast<T*>(extBySlot_[slot]) : nullptr;
  }

  /// The world's one live instance of T (a manager or a singleton), or nullptr.
  template <class T>
  T* Local() const {
    const size_t slot = detail::WorldSlot<T>();
    return slot < locals_.size() ? static_cast<T*>(locals_[slot].Get()) : nullptr;
  }
  /// Makes t the world's instance of T.
  template <class T>
  void SetLocal(T* t) {
    const size_t slot = detail::WorldSlot<T>();
    if (locals_.size() <= slot) locals_.resize(slot + 1);
    locals_[slot].Reset(t);
  }
  /// Forgets t if it is the world's instance of T.
  template <class T>
  void ClearLocal(T* t) {
    const size_t slot = detail::WorldSlot<T>();
    if (slot < locals_.size() && locals_[slot].Get() == t) locals_[slot].Reset();
  }

  /// Asks the program to end after this frame (the game's own quit, as closing the window).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  /// Runs fn once per frame after the sequences and tweens (main-thread callback queues).
  void AddFrameHook(std::function<void()> fn) { frameHooks_.push_back(std::move(fn)); }

  /// The button a touch at this scene point would press (the topmost interactable one not
  /// hidden by a mask or covered by a blocker), or nullptr.
  Button* ButtonAt(Vec2 scenePoint);
  /// Whether a blocker drawn above `target` takes touches at this scene point.
  bool CoveredAt(const Node& target, Vec2 scenePoint) const;
  /// The button pressed by the touch now down, or nullptr.
  Button* PressedButton() const;
  /// Forgets the pressed button: releasing the touch clicks nothing (a drag that scrolls).
  void CancelPress();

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
  Random rng_;
  struct MadeExtension {
    size_t slot;
    std::unique_ptr<WorldExtension> extension;
  };
  std::vector<MadeExtension> extensions_;  ///< in the order made
  std::vector<WorldExtension*> extBySlot_;
  std::vector<Handle<Component>> locals_;
  std::vector<std::function<void()>> frameHooks_;
  std::vector<Handle<Node>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Component*> scratch_;
  Handle<Button> pressedButton_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool effectsShown_ = true;
  uint64_t colliderEpoch_ = 1;
};

}  // namespace engine
