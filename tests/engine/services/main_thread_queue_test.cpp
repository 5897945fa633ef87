#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/services/ServiceEvent.h"

namespace engine {
namespace {

TEST(MainThreadQueue, RunsTasksInPostOrderAndRepostsWaitForTheNextFrame) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] { order.push_back(1); });
  queue.Post([&] {
    order.push_back(2);
    queue.Post([&] { order.push_back(4); });  // posted while running: next frame
  });
  queue.Post([&] { order.push_back(3); });

  EXPECT_EQ(queue.RunPending(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.PendingCount(), 1u);
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThreadQueue, PostsFromWorkerThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
  MainThreadQueue queue;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> runners;
  {
    std::vector<std::jthread> workers;
    for (int t = 0; t < kThreads; ++t)
      workers.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i)
          queue.Post([&, t, i] {
            seen[t].push_back(i);
            runners.push_back(std::this_thread::get_id());
          });
      });
    // Frames run while the workers post.
    for (int frame = 0; frame < 50; ++frame) queue.RunPending();
  }
  queue.RunPending();

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  for (auto id : runners) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, ThrowingTaskIsLoggedAndTheOthersStillRun) {
  MainThreadQueue queue;
  std::vector<std::string> errors;
  const int sink = log::AddSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  int ran = 0;
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { ++ran; });
  queue.RunPending();
  log::RemoveSink(sink);

  EXPECT_EQ(ran, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(ScopedPoster, TasksOfADestroyedOwnerAreDropped) {
  MainThreadQueue queue;
  int ran = 0;
  auto kept = std::make_unique<ScopedPoster>(queue);
  auto gone = std::make_unique<ScopedPoster>(queue);
  kept->Post([&] { ran += 1; });
  gone->Post([&] { ran += 10; });
  gone.reset();

  queue.RunPending();
  EXPECT_EQ(ran, 1);
}

TEST(ServiceEvent, HandlerRemovedDuringARaiseIsNotCalledAndOneAddedWaits) {
  ServiceEvent<int> event;
  std::vector<std::string> calls;
  int second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);
    event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  event.Raise(2);  // "first" subscribes another late handler; only the earlier one runs now
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

}  // namespace
}  // namespace engine
