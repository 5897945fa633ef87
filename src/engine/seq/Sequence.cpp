#include "engine/seq/Sequence.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("A timed sequence stopped on an error: ") + e.what());
  } catch (...) {
    log::Error("A timed sequence stopped on an unknown error");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

bool Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
  // Run the child at once up to its first wait, as a started sequence would.
  Handle child = h_;
  h_ = {};
  child.resume();
  if (child.done()) {
    child.destroy();
    return false;  // finished without waiting: the parent goes on in this frame
  }
  // The parent now owns the child frame; the runner steps the child until it finishes.
  parent.promise().child = child;
  parent.promise().wait = SequenceWait{};
  parent.promise().wait.kind = SequenceWait::Kind::Child;
  return true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
  wait.setFrame = World::Current() ? World::Current()->Time().frameCount : 0;
  h.promise().wait = std::move(wait);
}

namespace {
WaitAwaiter MakeWait(SequenceWait::Kind kind, double seconds = 0) {
  WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.remaining = seconds;
  return a;
}
}  // namespace

WaitAwaiter WaitSeconds(double seconds) {
  return MakeWait(SequenceWait::Kind::Seconds, seconds);
}
WaitAwaiter WaitRealSeconds(double seconds) {
  return MakeWait(SequenceWait::Kind::RealSeconds, seconds);
}
WaitAwaiter NextFrame() {
  return MakeWait(SequenceWait::Kind::NextFrame);
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
  WaitAwaiter a = MakeWait(SequenceWait::Kind::Until);
  a.wait.until = std::move(condition);
  return a;
}

}  // namespace engine
