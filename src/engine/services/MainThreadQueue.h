// The queue through which every service hands its callbacks to the game's main thread.
// Any thread may post; only the game loop runs the queue, once per frame, so game code
// never sees a callback on another thread and needs no locks of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Tasks waiting for the main thread, run in the order they were posted.
class MainThreadQueue {
 public:
  /// Queues a task; safe to call from any thread.
  void Post(std::function<void()> task);

  /// Runs the tasks posted before this call, in order, and returns how many ran. Tasks
  /// posted while it runs wait for the next call, so a task that posts again cannot hold
  /// up the frame. A task that throws is logged and the rest still run.
  std::size_t RunPending();

  /// Number of tasks waiting.
  std::size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

/// Posts into a queue on behalf of one owner: tasks still queued when the poster is
/// destroyed are dropped instead of reaching a service that no longer exists.
class ScopedPoster {
 public:
  explicit ScopedPoster(MainThreadQueue& queue) : queue_(queue) {}
  ScopedPoster(const ScopedPoster&) = delete;
  ScopedPoster& operator=(const ScopedPoster&) = delete;

  /// Queues a task that runs only if this poster still exists; safe from any thread
  /// while the poster lives.
  void Post(std::function<void()> task) const;

  /// The queue posted into.
  MainThreadQueue& Queue() const { return queue_; }

 private:
  MainThreadQueue& queue_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
