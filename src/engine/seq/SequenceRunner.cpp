#include "engine/seq/SequenceRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

SequenceRunner::~SequenceRunner() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

SequenceId SequenceRunner::Start(Sequence seq, Component* owner, uint64_t frame) {
  Sequence::Handle h = seq.Release();
  if (!h) return {};
  frame_ = frame;
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, h, Handle<Component>(owner), owner != nullptr});
  // Run to the first wait now. The entry is looked up again by id: the sequence may have
  // started others (growing the list) or stopped itself.
  h.resume();
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
  if (it != entries_.end() && it->handle && it->handle.done()) {
    it->handle.destroy();
    it->handle = {};
  }
  return SequenceId{id};
}

void SequenceRunner::Stop(SequenceId id) {
  for (auto& e : entries_)
    if (e.id == id.value) e.id = 0;  // destroyed at the next tick, never resumed again
}

void SequenceRunner::StopAll() {
  for (auto& e : entries_) e.id = 0;
}

bool SequenceRunner::IsRunning(SequenceId id) const {
  if (!id) return false;
  for (auto& e : entries_)
    if (e.id == id.value) return e.handle && !e.handle.done();
  return false;
}

bool SequenceRunner::OwnerGone(const Entry& e) const {
  if (!e.hasOwner) return false;
  Component* c = e.owner.Get();
  if (!c || c->IsDestroyed()) return true;
  Node* n = c->GetNode();
  return !n || !n->ActiveInHierarchy();
}

bool SequenceRunner::Resume(Sequence::Handle h, uint64_t /*frame*/) {
  h.promise().wait = SequenceWait{};
  h.resume();
  return h.done();
}

// Advances one sequence (and its nested children) by a frame; true when it has finished.
bool SequenceRunner::Step(Sequence::Handle h, double dt, double realDt, uint64_t frame) {
  auto& p = h.promise();
  SequenceWait& w = p.wait;
  bool counts = frame > w.setFrame;
  switch (w.kind) {
    case SequenceWait::Kind::None:
      return Resume(h, frame);
    case SequenceWait::Kind::Seconds:
      if (counts) w.remaining -= dt;
      // A tiny slack absorbs the rounding of summed frame times (0.04 s = 2 × 0.02 s).
      if (counts && w.remaining <= 1e-9) return Resume(h, frame);
      return false;
    case SequenceWait::Kind::RealSeconds:
      if (counts) w.remaining -= realDt;
      if (counts && w.remaining <= 1e-9) return Resume(h, frame);
      return false;
    case SequenceWait::Kind::NextFrame:
      if (counts) return Resume(h, frame);
      return false;
    case SequenceWait::Kind::Until:
      if (counts && (!w.until || w.until())) return Resume(h, frame);
      return false;
    case SequenceWait::Kind::Child:
      if (!p.child || Step(p.child, dt, realDt, frame)) {
        if (p.child) p.child.destroy();
        p.child = {};
        return Resume(h, frame);
      }
      return false;
  }
  return false;
}

void SequenceRunner::Tick(double dt, double realDt, uint64_t frame) {
  frame_ = frame;
  // Entries appended while ticking were started this frame and already ran; skip them.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].id == 0 || !entries_[i].handle) continue;
    if (OwnerGone(entries_[i])) {
      entries_[i].id = 0;
      continue;
    }
    Sequence::Handle h = entries_[i].handle;
    if (Step(h, dt, realDt, frame)) {
      // Only clear it if the slot still holds this sequence (the list may have grown).
      entries_[i].handle = {};
      h.destroy();
    }
  }
  // Remove finished and stopped entries, destroying stopped frames now that none runs.
  std::erase_if(entries_, [](Entry& e) {
    if (e.id != 0 && e.handle) return false;
    if (e.handle) e.handle.destroy();
    return true;
  });
}

}  // namespace engine
