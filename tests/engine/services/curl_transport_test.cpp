// The libcurl transport and the threaded client against a real server on loopback.
#include "engine/services/CurlTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FormEncoding.h"
#include "engine/services/ThreadedHttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;

// Runs frames until `count` callbacks have been delivered (or gives up after a while).
int RunUntil(MainThreadQueue& queue, const int& delivered, int count) {
  // `delivered` is a reference that callbacks change while RunPending runs them on this thread, so
  // the loop condition sees the new value without a lock. At the 20 s limit the function simply
  // returns, so callers must still check the count themselves.
  int frames = 0;
  const auto giveUp = std::chrono::steady_clock::now() + 20s;
  while (delivered < count && std::chrono::steady_clock::now() < giveUp) {
    queue.RunPending();
    ++frames;
    // The pause gives the worker threads time to make progress instead of spinning on the queue.
    std::this_thread::sleep_for(1ms);
  }
  return frames;
}

TEST(CurlTransport, PostsTheFormAndReturnsTheAnswer) {
  LoopbackHttpServer server;
  server.SetRoute("/Analytics/logPlay", LoopbackHttpServer::Answer(200, "ok"));
  HttpRequest request;
  request.url = server.Url("/Analytics/logPlay");
  request.form = {{"params", "eyJhIjoxfQ=="}};
  request.timeoutSeconds = 10;

  // An empty stop token can never ask for a stop, so here the exchange ends by its answer or by
  // its time-out.
  const HttpResponse response = CurlTransport(request, {});
  EXPECT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.body, "ok");
  const auto got = server.Requests();
  // The fatal check keeps `got[0]` from being read when no request arrived.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
  // Only the value is escaped: the "=" after `params` stays as the separator, while the two at the
  // end of the value become "%3D%3D".
  EXPECT_EQ(got[0].body, "params=eyJhIjoxfQ%3D%3D");
}

TEST(CurlTransport, EveryWayAnExchangeGoesWrongEndsAsAFailedResponse) {
  LoopbackHttpServer server;
  server.SetRoute("/error", LoopbackHttpServer::Answer(500, "oops"));
  server.SetRoute("/close", LoopbackHttpServer::Close());
  server.SetRoute("/hang", LoopbackHttpServer::NeverAnswer());
  // 10 * 1024 * 1024 is 10,485,760 bytes, 160 times the 65,536 that each request below accepts.
  server.SetRoute("/big", LoopbackHttpServer::Answer(200, std::string(10 * 1024 * 1024, 'x')));
  server.SetRoute("/slow", LoopbackHttpServer::Answer(200, "late", 3000));
  struct Case {
    const char* name;
    std::string url;
    HttpMethod method;
    int status;            // expected status (0: no answer)
    const char* errorHas;  // expected in the error text ("" : no error)
  };
  // The fragment "imeout" matches both "Timeout" and "timeout". The 10 MB case expects status 0
  // although the server sends 200, because an answer over the limit counts as no answer at all.
  const std::vector<Case> cases = {
      {"server error", server.Url("/error"), HttpMethod::Post, 500, ""},
      {"connection closed", server.Url("/close"), HttpMethod::Get, 0, ""},
      {"never answers", server.Url("/hang"), HttpMethod::Get, 0, "imeout"},
      {"slower than the time-out", server.Url("/slow"), HttpMethod::Post, 0, "imeout"},
      {"10 MB answer", server.Url("/big"), HttpMethod::Get, 0, "larger than"},
      {"not http", "file:///etc/passwd", HttpMethod::Get, 0, ""},
      {"refused", "http://127.0.0.1:1/", HttpMethod::Get, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request;
    request.url = c.url;
    request.method = c.method;
    // A short time-out keeps the two cases that run into it quick, and it must stay below the
    // delay of the "/slow" route.
    request.timeoutSeconds = 0.5;
    request.maxResponseBytes = 64 * 1024;
    const HttpResponse r = CurlTransport(request, {});
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.status, c.status);
    // Without a status the error text is the only clue to what happened, so it must not be empty.
    // The 500 case did get an answer, and its status tells enough.
    if (c.status == 0) {
      EXPECT_FALSE(r.error.empty());
    }
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
  }
}

TEST(CurlTransport, AStopRequestEndsAnExchangeThatWouldWaitForItsTimeOut) {
  LoopbackHttpServer server;
  server.SetDefaultRoute(LoopbackHttpServer::NeverAnswer());
  std::stop_source stop;
  HttpRequest request;
  request.url = server.Url("/hang");
  request.timeoutSeconds = 600;
  // CurlTransport blocks the calling thread, so the stop has to come from another one. Waiting for
  // the server to see the request first makes sure that the stop hits an exchange in progress and
  // not one that has yet to begin.
  std::thread stopper([&] {
    server.WaitForRequests(1, 20s);
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = CurlTransport(request, stop.get_token());
  // The thread uses `server` and `stop` by reference and must end before they do. Destroying a
  // std::thread that was not joined would also terminate the program.
  stopper.join();
  EXPECT_EQ(r.error, "cancelled");
  // Far below the 600 s time-out: the stop woke the exchange.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
}

TEST(ThreadedCurlClient, FramesGoOnWhileTheServerHoldsTheRequestAndExitIsBounded) {
  LoopbackHttpServer server;
  server.SetDefaultRoute(LoopbackHttpServer::NeverAnswer());
  MainThreadQueue queue;
  // The counter lives outside the block because the callback refers to it and because it is
  // checked again once the client is gone.
  int delivered = 0;
  auto start = std::chrono::steady_clock::now();
  {
    // The 300 ms is the grace that a request still running gets when the client is destroyed.
    ThreadedHttpClient client(queue, CurlTransport, {2, 300ms});
    client.PostForm({server.Url("/Analytics/logPlay"), {{"params", "e30="}}, 60},
                    [&](const HttpResponse&) { ++delivered; });
    // The request reached the server and is held there, while frames keep running.
    ASSERT_TRUE(server.WaitForRequests(1, 20s));
    for (int frame = 0; frame < 100; ++frame) queue.RunPending();
    EXPECT_EQ(delivered, 0);
    // Restarting the clock as the last step of the block makes the check below measure the
    // client's destructor alone, without the wait for the server.
    start = std::chrono::steady_clock::now();
  }
  // Leaving gave up the held request after its short grace, not after its 60 s time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  // One more run of the queue would deliver a callback left behind by the abandoned request; the
  // count must stay at 0.
  queue.RunPending();
  EXPECT_EQ(delivered, 0);
}

TEST(ThreadedCurlClient, ARequestAskedForJustBeforeExitStillGoesOut) {
  LoopbackHttpServer server;
  server.SetRoute("/Analytics/logFirstOpen", LoopbackHttpServer::Answer(200, ""));
  MainThreadQueue queue;
  {
    // The block ends right after the request is queued, so only the 10 s grace in the destructor
    // gives it time to go out. With a grace as short as in the test above, a slow machine could
    // lose it.
    ThreadedHttpClient client(queue, CurlTransport, {1, 10s});
    client.PostForm({server.Url("/Analytics/logFirstOpen"), {{"params", "e30="}}, 60}, nullptr);
  }
  // The destructor has finished by now, so the request is either recorded or lost, and no waiting
  // is needed.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, "params=e30%3D");
}

TEST(ThreadedCurlClient, AHeldRequestDoesNotHoldUpTheNextOne) {
  LoopbackHttpServer server;
  server.SetRoute("/hang", LoopbackHttpServer::NeverAnswer());
  server.SetRoute("/config", LoopbackHttpServer::Answer(200, "{}"));
  MainThreadQueue queue;
  // With no grace at all, the request still held at the end of the test does not delay the
  // client's destructor.
  ThreadedHttpClient client(queue, CurlTransport, {2, 0ms});
  int delivered = 0;
  HttpResponse got;
  client.PostForm({server.Url("/hang"), {}, 60}, nullptr);
  // The second request is made only once the first is known to be held by the server; otherwise
  // the test could pass without the two ever overlapping.
  ASSERT_TRUE(server.WaitForRequests(1, 20s));
  client.Get(server.Url("/config"), 10, 1024, [&](const HttpResponse& r) {
    got = r;
    ++delivered;
  });
  RunUntil(queue, delivered, 1);
  ASSERT_EQ(delivered, 1);
  EXPECT_TRUE(got.Succeeded()) << got.error;
  EXPECT_EQ(got.body, "{}");
}

}  // namespace
}  // namespace engine
