// An HTTP client that keeps the frame free: requests wait in order for a few worker
// threads, which run each through a blocking transport (the part that talks to the
// network) and post the response into the main-thread queue. A transport that throws ends
// its request with an error instead. On destruction the client first gives the requests
// already asked for a bounded time to end (a play log sent just before the program closes
// still goes out), then drops the queued ones and asks the running ones to stop through
// their stop tokens; completions not yet delivered are dropped too. The transport must
// honour the request's time-out and the stop token.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/services/IHttpClient.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Sends one request and waits for its end; runs on a worker thread.
using HttpTransport = std::function<HttpResponse(const HttpRequest&, std::stop_token)>;

/// A transport for builds without a network library: every request fails at once.
HttpResponse UnavailableTransport(const HttpRequest& request, std::stop_token stop);

/// How the client runs its requests.
struct HttpClientOptions {
  int workers = 1;                           ///< requests that may run at once
  std::chrono::milliseconds drainOnExit{0};  ///< grace for pending requests at destruction
};

/// HTTP client running a blocking transport on worker threads.
class ThreadedHttpClient : public IHttpClient {
 public:
  ThreadedHttpClient(MainThreadQueue& queue, HttpTransport transport,
                     HttpClientOptions options = {});
  ~ThreadedHttpClient() override;
  ThreadedHttpClient(const ThreadedHttpClient&) = delete;
  ThreadedHttpClient& operator=(const ThreadedHttpClient&) = delete;

  void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

 private:
  struct Job {
    HttpRequest request;
    std::function<void(const HttpResponse&)> done;
  };

  void Work(std::stop_token stop);

  ScopedPoster poster_;
  HttpTransport transport_;
  HttpClientOptions options_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any idle_;
  std::deque<Job> jobs_;
  int running_ = 0;
  std::vector<std::jthread> workers_;  // last: start after, and stop before, everything they use
};

}  // namespace engine
