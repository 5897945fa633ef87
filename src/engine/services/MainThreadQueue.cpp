/*
 * Collects callbacks from different threads and runs them in batches on the thread that drains the
 * queue; a scoped poster wraps each task in a check that its owner still exists.
 */
#include "engine/services/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

std::size_t MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // Run outside the lock: tasks may post, and workers must never wait on a frame.
  for (auto& task : batch) {
    // The batch has already left the queue, so an escaping exception would lose the tasks after
    // it.
    try {
      task();
    } catch (const std::exception& e) {
      log::Error(std::string("Main-thread task failed: ") + e.what());
    } catch (...) {
      log::Error("Main-thread task failed");
    }
  }
  return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void ScopedPoster::Post(std::function<void()> task) const {
  if (!task) return;
  // Held weakly, since a shared reference inside the queued task would keep the marker alive and
  // the check would always pass.
  std::weak_ptr<int> alive = alive_;
  queue_.Post([alive, task = std::move(task)] {
    if (alive.lock()) task();
  });
}

}  // namespace engine
