// An HTTP client that keeps the frame free: requests wait in order for one worker thread,
// which runs each through a blocking transport (the part that talks to the network) and
// posts the response into the main-thread queue. A transport that throws ends its
// request with an error instead. On destruction the queued requests are dropped and the
// running one is asked to stop through its stop token; completions not yet delivered are
// dropped too. The transport must honour the request's time-out.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/services/IHttpClient.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Sends one request and waits for its end; runs on the worker thread.
using HttpTransport = std::function<HttpResponse(const HttpRequest&, std::stop_token)>;

/// A transport for builds without a network library: every request fails at once.
HttpResponse UnavailableTransport(const HttpRequest& request, std::stop_token stop);

/// HTTP client running a blocking transport on a worker thread.
class ThreadedHttpClient : public IHttpClient {
 public:
  ThreadedHttpClient(MainThreadQueue& queue, HttpTransport transport);
  ~ThreadedHttpClient() override;
  ThreadedHttpClient(const ThreadedHttpClient&) = delete;
  ThreadedHttpClient& operator=(const ThreadedHttpClient&) = delete;

  void PostForm(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

 private:
  struct Job {
    HttpRequest request;
    std::function<void(const HttpResponse&)> done;
  };

  void Work(std::stop_token stop);

  ScopedPoster poster_;
  HttpTransport transport_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::jthread worker_;  // last: starts after, and stops before, everything it uses
};

}  // namespace engine
