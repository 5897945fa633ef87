// The node tree: every object of a scene is a node with a name, an ordered list of child
// nodes, a local transform and components. The parent owns its children; handles to a node
// read as empty once it is destroyed. Destroy() only marks a node: it stays in its parent's
// list (IsDestroyed() true) until the end of the frame, when the tree deletes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace engine {

class World;

/// One object of the scene tree.
class Node {
 public:
  explicit Node(std::string name = "");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity -----------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const LifeToken& Life() const { return life_; }
  /// The live tree this node belongs to, or nullptr for a template or a detached node.
  World* GetWorld() const { return world_; }

  // --- tree shape ---------------------------------------------------------------------
  Node* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  /// Position among the parent's children (0 for a root).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// First direct child with this name (destroyed children included until deleted).
  Node* Find(std::string_view name) const;
  /// A descendant by a path of child names separated by '/': "Area_Pause/Area_Stage/Text_Stage".
  Node* FindPath(std::string_view path) const;

  /// Takes ownership of child and appends it as the last child; returns it.
  Node* AddChild(std::unique_ptr<Node> child);
  /// Creates an empty child node at the local origin.
  Node* CreateChild(std::string name);
  /// Moves this node under another parent (as its last child), keeping its local transform
  /// unless keepScenePosition asks to keep where it is in the scene.
  void SetParent(Node* newParent, bool keepScenePosition = false);

  // --- activation ---------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- transform (local frame of the parent, y upward, rotation in degrees) -----------
  Vec3 LocalPosition() const { return position_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalPosition(float x, float y) { SetLocalPosition(Vec3{x, y, position_.z}); }
  Vec2 LocalScale() const { return scale_; }
  void SetLocalScale(Vec2 s);
  float LocalRotation() const { return rotation_; }
  void SetLocalRotation(float degrees);

  /// Position in the scene (the root frame), through every ancestor's transform.
  Vec3 ScenePosition() const;
  void SetScenePosition(Vec3 p);
  /// Product of the ancestors' scales and this node's scale.
  Vec2 SceneScale() const;
  float SceneRotation() const;
  /// Converts a scene point into this node's local frame, and back.
  Vec2 SceneToLocal(Vec2 p) const;
  Vec2 LocalToScene(Vec2 p) const;

  // --- components ---------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
    return nullptr;
  }
  /// First component of type T on this node or a descendant (pre-order).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_ || !world_)
      if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Removes a component at the end of the frame.
  void DestroyComponent(Component* c);

  // --- templates and destruction --------------------------------------------------------
  /// A deep copy of this node, its descendants and their components, detached.
  std::unique_ptr<Node> CloneTree() const;

  /// Marks this node and its descendants for deletion at the end of the frame.
  void Destroy();
  /// Deletes this node now: hooks run, it leaves its parent, handles read empty at once.
  void DestroyImmediate();
  /// Destroy() has been called on this node or an ancestor.
  bool IsDestroyed() const { return destroyed_; }

  /// Keeps this node (moved to the persistent root) when the scene changes.
  void MarkPersistent();
  bool IsPersistent() const;

  /// Called by the tree when a collider below this node needs its shape refreshed.
  int CollidersBelow() const { return collidersBelow_; }
  /// This node or one below it has (or once had) a rectangle layout; the world's layout pass
  /// skips the subtrees where none ever was.
  bool LayoutBelow() const { return layoutBelow_; }
  /// This node or one below it has (or once had) a component that wants Update calls; the
  /// world's update pass skips the subtrees where none ever was.
  bool UpdaterBelow() const { return updaterBelow_; }

 private:
  friend class World;
  friend class Component;
  friend class Collider;

  void Attach(std::unique_ptr<Component> c);
  void JoinWorld(World* world);  // sets world_ on the subtree, runs OnCreate
  void LeaveWorld();             // clears world_ on the subtree
  void RefreshActive();          // recomputes activeInHierarchy_ and fires enable hooks
  void UpdateComponentActive(Component& c);
  void MarkDestroyed();
  void FinalizeDestroy();  // OnDisable/OnDestroy on the subtree, life tokens ended
  void TransformChanged();
  void AddColliderCount(int delta);
  /// Sets the layout and updater marks on this node and its ancestors (they are never
  /// cleared: a subtree once marked is always walked).
  void MarkBelow(bool layout, bool updater);
  std::unique_ptr<Node> DetachFromParent();

  std::string name_;
  Node* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 position_{};
  Vec2 scale_{1, 1};
  float rotation_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool finalized_ = false;
  int collidersBelow_ = 0;
  bool layoutBelow_ = false;
  bool updaterBelow_ = false;
  LifeToken life_;
};

/// Builds a copy of a template as the last child of parent and returns it.
Node* Instantiate(const Node& templ, Node* parent);

/// The first node named `name` below n: its direct children first, then depth first through
/// each child in turn (as Find, destroyed nodes count until they are deleted).
Node* FindDeep(const Node& n, std::string_view name);

}  // namespace engine
