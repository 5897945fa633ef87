#include "engine/services/ThreadedHttpClient.h"

#include <exception>

namespace engine {

HttpResponse UnavailableTransport(const HttpRequest& /*request*/, std::stop_token /*stop*/) {
  return HttpResponse{0, "", "HTTP is not available in this build"};
}

ThreadedHttpClient::ThreadedHttpClient(MainThreadQueue& queue, HttpTransport transport)
    : poster_(queue),
      transport_(std::move(transport)),
      worker_([this](std::stop_token stop) { Work(stop); }) {}

ThreadedHttpClient::~ThreadedHttpClient() {
  worker_.request_stop();
  wake_.notify_all();
  worker_.join();
}

void ThreadedHttpClient::PostForm(const HttpRequest& request,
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
    }
    HttpResponse response;
    try {
      response =
          transport_ ? transport_(job.request, stop) : UnavailableTransport(job.request, stop);
    } catch (const std::exception& e) {
      response = HttpResponse{0, "", e.what()};
    } catch (...) {
      response = HttpResponse{0, "", "HTTP transport failed"};
    }
    if (stop.stop_requested()) return;
    if (job.done) {
      poster_.Post(
          [done = std::move(job.done), response = std::move(response)] { done(response); });
    }
  }
}

}  // namespace engine
