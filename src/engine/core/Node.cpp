/*
 * Keeps a tree of nodes in which parents own their children, and carries position, activity and
 * lifetime down it. Subtree facts travel the other way: collider counts and the layout and updater
 * marks climb to the ancestors, so the world can skip branches that hold none. AddChild is the
 * gateway into a live tree: it links the node, joins it to the world so components are created,
 * then refreshes activity so they are enabled. Destruction runs in two stages, first flags on the
 * subtree, then hooks and the end of the life tokens, while freeing the memory of live nodes is
 * left to the world.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/World.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& list = parent_->children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, because the node is taken out before it is put back: in A B C
// D, moving A to 2 gives B C A D. Out of range values are clamped, so here -1 means 0 and 99 means
// 3.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

Node* Node::Find(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/A//B" finds the same node as "A/B", and an empty path gives this
// node itself. A missing part makes cur null, which ends the walk.
Node* Node::FindPath(std::string_view path) const {
  const Node* cur = this;
  while (cur && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) cur = cur->Find(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

// The child must not be null. Counts and marks climb before JoinWorld, so OnCreate hooks already
// find them on the ancestors. RefreshActive comes last because a component can only be enabled
// once it is created.
Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (raw->collidersBelow_) AddColliderCount(raw->collidersBelow_);
  MarkBelow(raw->layoutBelow_, raw->updaterBelow_);
  if (world_) {
    raw->JoinWorld(world_);
    // Colliders that join with the node are placed at their first query.
    if (raw->collidersBelow_) world_->BumpColliderEpoch();
  }
  raw->RefreshActive();
  return raw;
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) return nullptr;
  auto& list = parent_->children_;
  // From the back: the last children are the ones most often taken away.
  auto rit = std::find_if(list.rbegin(), list.rend(), [&](auto& c) { return c.get() == this; });
  if (rit == list.rend()) return nullptr;
  // A reverse iterator's base() lies one past its element, hence the extra step: for the last
  // child base() is end(), and after next it is the child itself.
  auto it = std::next(rit).base();
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  if (collidersBelow_) parent_->AddColliderCount(-collidersBelow_);
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* newParent, bool keepScenePosition) {
  if (!newParent || newParent == parent_ || !parent_) return;
  for (Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // refuse to make a node its own ancestor
  Vec3 scene = ScenePosition();
  // Detaching runs no hooks and leaves world_ set. A move within one world therefore repeats no
  // OnCreate, and enable hooks run only where the active state really changes.
  auto self = DetachFromParent();
  if (!self) return;
  Node* raw = newParent->AddChild(std::move(self));
  if (keepScenePosition) raw->SetScenePosition(scene);
}

// world_ is set first, so a component added inside OnCreate is created by Attach, and created_
// keeps this loop from creating it again. Loops go by index because such additions can reallocate
// the vectors.
void Node::JoinWorld(World* world) {
  world_ = world;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->created_ && !c->destroyed_) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->world_ != world) children_[i]->JoinWorld(world);
}

void Node::LeaveWorld() {
  world_ = nullptr;
  for (auto& c : children_) c->LeaveWorld();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void Node::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (size_t i = 0; i < components_.size(); ++i) UpdateComponentActive(*components_[i]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

// Hooks run only when the combined state flips. The new state is stored before the hook, so a
// nested call from inside it does not fire the same hook twice.
void Node::UpdateComponentActive(Component& c) {
  bool now = world_ && activeInHierarchy_ && c.enabled_ && !c.destroyed_ && c.created_;
  if (now == c.activeState_) return;
  c.activeState_ = now;
  if (now)
    c.OnEnable();
  else
    c.OnDisable();
}

void Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  raw->wantsUpdate_ = raw->WantsUpdate();
  MarkBelow(raw->IsRectLayout(), raw->wantsUpdate_);
  if (world_) {
    raw->created_ = true;
    raw->OnCreate();
    UpdateComponentActive(*raw);
  }
}

// In a world the removal is queued, since the component may be running right now. Without a world
// it is deleted at once and no hooks run.
void Node::DestroyComponent(Component* c) {
  if (!c || c->node_ != this || c->destroyed_) return;
  if (world_) {
    world_->QueueDestroy(c);
  } else {
    std::erase_if(components_, [&](auto& p) { return p.get() == c; });
  }
}

// Setting an equal value must stay free of effects: the layout pass sets positions every frame,
// and each change above a collider makes the collision shapes refresh.
void Node::SetLocalPosition(Vec3 p) {
  if (position_ == p) return;
  position_ = p;
  TransformChanged();
}

void Node::SetLocalScale(Vec2 s) {
  if (scale_ == s) return;
  scale_ = s;
  TransformChanged();
}

void Node::SetLocalRotation(float degrees) {
  if (rotation_ == degrees) return;
  rotation_ = degrees;
  TransformChanged();
}

void Node::TransformChanged() {
  if (collidersBelow_ && world_) world_->BumpColliderEpoch();
}

// The climb stops at the first node that has the requested marks, which is enough because a marked
// node's ancestors are marked too.
void Node::MarkBelow(bool layout, bool updater) {
  for (Node* n = this; n && ((layout && !n->layoutBelow_) || (updater && !n->updaterBelow_));
       n = n->parent_) {
    n->layoutBelow_ = n->layoutBelow_ || layout;
    n->updaterBelow_ = n->updaterBelow_ || updater;
  }
}

void Node::AddColliderCount(int delta) {
  for (Node* n = this; n; n = n->parent_) n->collidersBelow_ += delta;
}

namespace {
// A point of a node's local frame expressed in its parent's frame.
Vec2 ApplyOwn(const Vec2& p, Vec2 pos, Vec2 scale, float rotation) {
  // Scale, then rotate, then move: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
  // (2, 0), (0, 2) and finally (5, 2).
  Vec2 s{p.x * scale.x, p.y * scale.y};
  if (rotation != 0) {
    float r = rotation * kDegToRad;
    float c = std::cos(r), sn = std::sin(r);
    s = Vec2{s.x * c - s.y * sn, s.x * sn + s.y * c};
  }
  return s + pos;
}
// Takes the steps of ApplyOwn back in reverse order. An axis with zero scale cannot be inverted
// and gives 0 instead of dividing by zero.
Vec2 InverseOwn(const Vec2& p, Vec2 pos, Vec2 scale, float rotation) {
  Vec2 s = p - pos;
  if (rotation != 0) {
    float r = -rotation * kDegToRad;
    float c = std::cos(r), sn = std::sin(r);
    s = Vec2{s.x * c - s.y * sn, s.x * sn + s.y * c};
  }
  return Vec2{scale.x != 0 ? s.x / scale.x : 0, scale.y != 0 ? s.y / scale.y : 0};
}
}  // namespace

Vec2 Node::LocalToScene(Vec2 p) const {
  for (const Node* n = this; n; n = n->parent_)
    p = ApplyOwn(p, n->position_.xy(), n->scale_, n->rotation_);
  return p;
}

Vec2 Node::SceneToLocal(Vec2 p) const {
  // Undo the ancestors from the root down, then this node's own transform.
  if (parent_) p = parent_->SceneToLocal(p);
  return InverseOwn(p, position_.xy(), scale_, rotation_);
}

// position_ is in the parent's frame, so the conversion starts at the parent. Depth is a plain sum
// that ignores scale and rotation.
Vec3 Node::ScenePosition() const {
  float z = position_.z;
  for (const Node* n = parent_; n; n = n->parent_) z += n->position_.z;
  Vec2 p = parent_ ? parent_->LocalToScene(position_.xy()) : position_.xy();
  return Vec3{p, z};
}

void Node::SetScenePosition(Vec3 p) {
  float parentZ = 0;
  for (const Node* n = parent_; n; n = n->parent_) parentZ += n->position_.z;
  Vec2 local = parent_ ? parent_->SceneToLocal(p.xy()) : p.xy();
  SetLocalPosition(Vec3{local, p.z - parentZ});
}

Vec2 Node::SceneScale() const {
  Vec2 s = scale_;
  for (const Node* n = parent_; n; n = n->parent_) s = Vec2{s.x * n->scale_.x, s.y * n->scale_.y};
  return s;
}

float Node::SceneRotation() const {
  float r = 0;
  for (const Node* n = this; n; n = n->parent_) r += n->rotation_;
  return r;
}

// Children are linked directly instead of through AddChild, as the marks are copied and no hooks
// may run yet. The activity set here is provisional: AddChild recomputes it and, in a live tree,
// runs OnCreate on the copies.
std::unique_ptr<Node> Node::CloneTree() const {
  auto copy = std::make_unique<Node>(name_);
  copy->position_ = position_;
  copy->scale_ = scale_;
  copy->rotation_ = rotation_;
  copy->activeSelf_ = activeSelf_;
  copy->activeInHierarchy_ = activeSelf_;
  copy->layoutBelow_ = layoutBelow_;
  copy->updaterBelow_ = updaterBelow_;
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    auto cc = c->Clone();
    cc->node_ = copy.get();
    cc->wantsUpdate_ = cc->WantsUpdate();
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    if (ch->destroyed_) continue;
    auto cch = ch->CloneTree();
    cch->parent_ = copy.get();
    copy->children_.push_back(std::move(cch));
  }
  return copy;
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

// Only the top node is queued; its descendants go with it.
void Node::Destroy() {
  if (destroyed_) return;
  MarkDestroyed();
  if (world_) world_->QueueDestroy(this);
}

// Children finish before this node's own components, and OnDisable precedes OnDestroy. finalized_
// is set before any hook, so a hook that destroys this node again returns at once.
void Node::FinalizeDestroy() {
  if (finalized_) return;
  finalized_ = true;
  destroyed_ = true;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->FinalizeDestroy();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.activeState_) {
      c.activeState_ = false;
      c.OnDisable();
    }
    if (c.created_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
    c.destroyed_ = true;
    c.life_.End();
  }
  life_.End();
}

void Node::DestroyImmediate() {
  if (finalized_) return;
  World* world = world_;
  const bool carriedColliders = collidersBelow_ > 0;
  MarkDestroyed();
  FinalizeDestroy();
  if (world && carriedColliders) world->BumpColliderEpoch();
  // Without a world, self frees this node when the function returns, so no member may be used
  // after this point.
  auto self = DetachFromParent();
  // Others may still be walking over this node in this frame: free it at the frame's end.
  if (self && world) world->Bury(std::move(self));
}

void Node::MarkPersistent() {
  if (!world_ || IsPersistent()) return;
  SetParent(&world_->PersistentRoot());
}

bool Node::IsPersistent() const {
  if (!world_) return false;
  for (const Node* n = this; n; n = n->parent_)
    if (n == &world_->PersistentRoot()) return true;
  return false;
}

// Under a live parent the creation and enable hooks have already run when this returns, so values
// the caller sets afterwards come too late for them.
Node* Instantiate(const Node& templ, Node* parent) {
  if (!parent) return nullptr;
  return parent->AddChild(templ.CloneTree());
}

// --- Component ------------------------------------------------------------------------

World* Component::GetWorld() const {
  return node_ ? node_->GetWorld() : nullptr;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_) node_->UpdateComponentActive(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy();
}

// A deeper match in an earlier child wins over a shallower one in a later child: A/C/X is returned
// before B/X.
Node* FindDeep(const Node& n, std::string_view name) {
  if (Node* c = n.Find(name)) return c;
  for (const auto& child : n.Children())
    if (Node* c = FindDeep(*child, name)) return c;
  return nullptr;
}

}  // namespace engine
