/*
 * Runs requests through a blocking transport on worker threads. Send queues a job under the mutex
 * and wakes a worker, which calls the transport with the mutex released and hands the callback and
 * response to the poster. The destructor can wait for the work to finish before it stops and joins
 * the workers.
 */
#include "engine/services/ThreadedHttpClient.h"

#include <algorithm>
#include <exception>

namespace engine {

HttpResponse UnavailableTransport(const HttpRequest& /*request*/, std::stop_token /*stop*/) {
  return HttpResponse{0, "", "HTTP is not available in this build"};
}

ThreadedHttpClient::ThreadedHttpClient(MainThreadQueue& queue, HttpTransport transport,
                                       HttpClientOptions options)
    : poster_(queue), transport_(std::move(transport)), options_(options) {
  // An option of 0 or less still gets one worker; without it, queued jobs would wait forever.
  const int count = std::max(1, options_.workers);
  workers_.reserve(count);
  for (int i = 0; i < count; ++i)
    workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

ThreadedHttpClient::~ThreadedHttpClient() {
  if (options_.drainOnExit.count() > 0) {
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, options_.drainOnExit, [this] { return jobs_.empty() && running_ == 0; });
  }
  for (auto& w : workers_) w.request_stop();
  wake_.notify_all();
  for (auto& w : workers_) w.join();
}

void ThreadedHttpClient::Send(const HttpRequest& request,
                              std::function<void(const HttpResponse&)> done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({request, std::move(done)});
  }
  wake_.notify_one();
}

void ThreadedHttpClient::Work(std::stop_token stop) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop, so the destructor's drain cannot mistake a job in
      // progress for an idle client.
      ++running_;
    }
    HttpResponse response;
    // An exception leaving a thread's function would end the program, so it becomes a response
    // with status 0.
    try {
      response =
          transport_ ? transport_(job.request, stop) : UnavailableTransport(job.request, stop);
    } catch (const std::exception& e) {
      response = HttpResponse{0, "", e.what()};
    } catch (...) {
      response = HttpResponse{0, "", "HTTP transport failed"};
    }
    // Posted before running_ drops, so a completed drain means the responses were already handed
    // over.
    if (!stop.stop_requested() && job.done) {
      poster_.Post(
          [done = std::move(job.done), response = std::move(response)] { done(response); });
    }
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    idle_.notify_all();
    if (stop.stop_requested()) return;
  }
}

}  // namespace engine
