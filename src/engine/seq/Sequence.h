// Timed sequences as C++20 coroutines. A behaviour writes
//   engine::Sequence Fire() { co_await engine::WaitSeconds(0.04f); ... }
// and starts it with StartSequence(Fire()). A started sequence runs at once up to its first
// wait; the waits then end on a later frame:
//   WaitSeconds(s)     - s seconds of scaled game time (never ends while the time scale is 0)
//   WaitRealSeconds(s) - s seconds of real time
//   NextFrame()        - the next frame
//   WaitUntil(fn)      - the first frame on which fn() is true (checked once per frame)
//   co_await Other()   - another sequence, run to its end
// Waits count from the frame after the one they start in: a 0.04 s wait at 60 frames per
// second ends on the third frame (0.05 s). Sequences are advanced once per frame after the
// behaviours' Update.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

/// What a suspended sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, Until, Child };
  Kind kind = Kind::None;
  double remaining = 0;
  uint64_t setFrame = 0;  ///< frame in which the wait began; it does not count
  std::function<bool()> until;
};

/// The coroutine type of a timed sequence.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    std::coroutine_handle<promise_type> child;  ///< a nested sequence being awaited
    bool failed = false;

    ~promise_type() {
      if (child) child.destroy();
    }

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  /// Gives up ownership of the coroutine frame (the runner takes it).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a sequence runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Base of the wait awaiters.
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
  void await_resume() const noexcept {}
};

WaitAwaiter WaitSeconds(double seconds);
WaitAwaiter WaitRealSeconds(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine
