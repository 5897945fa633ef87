#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "engine/scene/SceneManager.h"
#include "engine/seq/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {
size_t CountNodes(const Node& n) {
  size_t total = 1;
  for (auto& c : n.Children()) total += CountNodes(*c);
  return total;
}

// The node's rectangle layout. Every active node is asked every frame, so the test is one
// virtual call per component: a dynamic_cast walks each component's class chain comparing
// type names, and even an exact typeid comparison compares the names of unlike types.
RectLayout* LayoutOf(const Node& n) {
  for (const auto& c : n.Components())
    if (c->IsRectLayout() && !c->IsDestroyed()) return static_cast<RectLayout*>(c.get());
  return nullptr;
}

// Places interface nodes in their parent's rectangle (the screen for the top level).
void ApplyLayout(Node& n, Vec2 parentSize) {
  if (!n.ActiveInHierarchy() || !n.LayoutBelow()) return;
  Vec2 size = parentSize;
  if (auto* rect = LayoutOf(n)) {
    Vec2 p = rect->PositionIn(parentSize);
    Vec3 lp = n.LocalPosition();
    n.SetLocalPosition(Vec3{p.x, p.y, lp.z});
    size = rect->size;
  }
  for (size_t i = 0; i < n.ChildCount(); ++i) ApplyLayout(*n.Child(i), size);
}

// The topmost (last drawn) interactable button under a scene point. A mask the point is
// outside of hides its descendants; a blocker stops the search (blocked is set).
Button* FindButton(Node& n, Vec2 scenePoint, bool& blocked) {
  if (!n.ActiveInHierarchy() || n.IsDestroyed()) return nullptr;
  if (auto* mask = n.GetComponent<RectMask>();
      mask && mask->Enabled() && !mask->Contains(scenePoint))
    return nullptr;
  for (size_t i = n.ChildCount(); i-- > 0;) {
    if (Button* b = FindButton(*n.Child(i), scenePoint, blocked)) return b;
    if (blocked) return nullptr;
  }
  if (auto* b = n.GetComponent<Button>();
      b && b->interactable && b->Enabled() && b->Contains(scenePoint))
    return b;
  if (auto* blocker = n.GetComponent<InputBlocker>(); blocker && blocker->Blocks(scenePoint))
    blocked = true;
  return nullptr;
}
// Walks the tree topmost first down to `target`: whether a blocker drawn above it covers
// the point. Returns 1 covered, -1 reached the target uncovered, 0 neither in this subtree.
int CoverAbove(const Node& n, const Node& target, Vec2 scenePoint) {
  if (&n == &target) return -1;
  if (!n.ActiveInHierarchy() || n.IsDestroyed()) return 0;
  if (auto* mask = n.GetComponent<RectMask>();
      mask && mask->Enabled() && !mask->Contains(scenePoint))
    return 0;
  for (size_t i = n.ChildCount(); i-- > 0;)
    if (int r = CoverAbove(*n.Child(i), target, scenePoint)) return r;
  if (auto* blocker = n.GetComponent<InputBlocker>(); blocker && blocker->Blocks(scenePoint))
    return 1;
  return 0;
}
}  // namespace

World::World()
    : persistentRoot_(std::make_unique<Node>("Persistent")),
      sceneRoot_(std::make_unique<Node>("Scene")),
      tweens_(std::make_unique<TweenRunner>()),
      scenes_(std::make_unique<SceneManager>(*this)) {
  persistentRoot_->world_ = this;
  sceneRoot_->world_ = this;
  // A lone world (the program's, a unit test's) is current without ceremony.
  detail::AdoptIfNoneCurrent(*this);
}

World::~World() {
  {
    Scope scope(*this);  // hooks run during teardown still find their world
    sequences_.StopAll();
    sceneRoot_->FinalizeDestroy();
    persistentRoot_->FinalizeDestroy();
    sceneRoot_.reset();
    persistentRoot_.reset();
    graveyard_.clear();
    locals_.clear();
    // The last made may lean on the ones made before it.
    while (!extensions_.empty()) {
      MadeExtension last = std::move(extensions_.back());
      extensions_.pop_back();
      extBySlot_[last.slot] = nullptr;
      last.extension.reset();
    }
  }
  detail::ForgetIfCurrent(*this);
}

void World::RunFrame(double realDt, const InputFrame& input) {
  Scope scope(*this);
  inFrame_ = true;
  double dt = std::clamp(realDt, 0.0, time_.maxDelta);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;
  input_ = input;
  Ext<KeyFocus>().Apply(input_);  // Tab and Enter become focus moves and taps

  DispatchButtons();

  scratch_.clear();
  CollectActive(*persistentRoot_, scratch_);
  CollectActive(*sceneRoot_, scratch_);
  // All starts of the frame come before all updates, as in most engines.
  std::vector<Component*> list;
  list.swap(scratch_);
  for (Component* c : list)
    if (c->Life().Alive() && !c->started_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  for (Component* c : list)
    if (c->Life().Alive() && c->started_ && c->IsActiveAndEnabled()) c->Update();
  list.clear();
  scratch_.swap(list);

  sequences_.Tick(time_.deltaTime, time_.unscaledDeltaTime, time_.frameCount);
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  // A hook may add hooks (a service first used inside a callback): run a copy of each.
  for (size_t i = 0; i < frameHooks_.size(); ++i) {
    std::function<void()> hook = frameHooks_[i];
    hook();
  }

  ApplyLayout(*persistentRoot_, camera_.screenSize);
  ApplyLayout(*sceneRoot_, camera_.screenSize);
  FlushDestroyed();
  scenes_->ApplyPending();
  graveyard_.clear();
  inFrame_ = false;
}

Button* World::ButtonAt(Vec2 scenePoint) {
  // What outlives the scenes is drawn over them, so it is asked first.
  bool blocked = false;
  Button* b = FindButton(*persistentRoot_, scenePoint, blocked);
  if (!b && !blocked) b = FindButton(*sceneRoot_, scenePoint, blocked);
  return b;
}

bool World::CoveredAt(const Node& target, Vec2 scenePoint) const {
  int r = CoverAbove(*persistentRoot_, target, scenePoint);
  if (r == 0) r = CoverAbove(*sceneRoot_, target, scenePoint);
  return r == 1;
}

Button* World::PressedButton() const {
  return pressedButton_.Get();
}

void World::CancelPress() {
  pressedButton_.Reset();
}

void World::DispatchButtons() {
  if (!input_.touchDown && !input_.touchUp) return;
  Vec2 p = camera_.ScreenToScene(input_.touchPosition);
  if (input_.touchDown) pressedButton_.Reset(ButtonAt(p));
  if (input_.touchUp) {
    Button* b = pressedButton_.Get();
    pressedButton_.Reset();
    if (b && b->interactable && b->IsActiveAndEnabled() && b->Contains(p)) b->Click();
  }
}

void World::CollectActive(Node& n, std::vector<Component*>& out) {
  if (!n.activeInHierarchy_ || n.destroyed_ || !n.updaterBelow_) return;
  for (auto& c : n.components_)
    if (c->enabled_ && !c->destroyed_ && c->created_ && c->wantsUpdate_) out.push_back(c.get());
  for (auto& ch : n.children_) CollectActive(*ch, out);
}

void World::FlushDestroyed() {
  // Destruction hooks may destroy more: repeat until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Handle<Component>> comps;
    comps.swap(pendingComponentDestroy_);
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      Node* n = c->node_;
      if (c->activeState_) {
        c->activeState_ = false;
        c->OnDisable();
      }
      if (!c->destroyed_) {
        c->destroyed_ = true;
        if (c->created_) c->OnDestroy();
      }
      c->life_.End();
      auto& list = n->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        graveyardComponents_.push_back(std::move(*it));
        list.erase(it);
      }
    }
    std::vector<Handle<Node>> nodes;
    nodes.swap(pendingDestroy_);
    for (auto& h : nodes) {
      Node* n = h.Get();
      if (!n) continue;  // gone with an ancestor already
      n->FinalizeDestroy();
      BumpColliderEpoch();
      auto self = n->DetachFromParent();
      if (self) graveyard_.push_back(std::move(self));
    }
  }
  if (!inFrame_) graveyard_.clear();
  graveyardComponents_.clear();
}

void World::ResetScene(const std::string& name) {
  // Sequences owned by scene objects stop with their owners; persistent ones go on.
  sceneRoot_->FinalizeDestroy();
  graveyard_.push_back(std::move(sceneRoot_));
  sceneRoot_ = std::make_unique<Node>(name);
  sceneRoot_->world_ = this;
  pressedButton_.Reset();
  BumpColliderEpoch();
}

size_t World::NodeCount() const {
  return CountNodes(*persistentRoot_) + CountNodes(*sceneRoot_);
}

SequenceId Behaviour::StartSequence(Sequence seq) {
  World* w = GetWorld();
  if (!w) return {};
  return w->Sequences().Start(std::move(seq), this, w->Time().frameCount);
}

void Behaviour::StopSequence(SequenceId& id) {
  if (World* w = GetWorld()) w->Sequences().Stop(id);
  id = {};
}

bool Behaviour::IsSequenceRunning(SequenceId id) const {
  World* w = GetWorld();
  return w && w->Sequences().IsRunning(id);
}

}  // namespace engine
