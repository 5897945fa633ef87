#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FormEncoding.h"
#include "engine/services/ThreadedHttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Runs frames until `count` callbacks have been delivered (or gives up after a while).
void RunUntil(MainThreadQueue& queue, const int& delivered, int count) {
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (delivered < count && std::chrono::steady_clock::now() < giveUp) {
    queue.RunPending();
    std::this_thread::sleep_for(1ms);
  }
}

TEST(ThreadedHttpClient, RequestRunsOffTheMainThreadAndAnswersOnIt) {
  MainThreadQueue queue;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread::id transportThread;
  HttpRequest seen;
  ThreadedHttpClient client(queue, [&](const HttpRequest& r, std::stop_token) {
    transportThread = std::this_thread::get_id();
    seen = r;
    released.wait();
    return HttpResponse{200, "ok", ""};
  });

  int delivered = 0;
  std::thread::id callbackThread;
  HttpResponse got;
  client.PostForm({"https://log.example/Analytics/logPlay", {{"params", "e30="}}, 60},
                  [&](const HttpResponse& r) {
                    got = r;
                    callbackThread = std::this_thread::get_id();
                    ++delivered;
                  });
  // PostForm returned although the transport is still waiting: the frame is free.
  queue.RunPending();
  EXPECT_EQ(delivered, 0);

  release.set_value();
  RunUntil(queue, delivered, 1);
  ASSERT_EQ(delivered, 1);
  EXPECT_TRUE(got.Succeeded());
  EXPECT_EQ(got.body, "ok");
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_NE(transportThread, std::this_thread::get_id());
  EXPECT_EQ(seen.url, "https://log.example/Analytics/logPlay");
  EXPECT_EQ(seen.form.at("params"), "e30=");
}

TEST(ThreadedHttpClient, FailuresBecomeErrorResponsesInRequestOrder) {
  MainThreadQueue queue;
  ThreadedHttpClient client(queue, [](const HttpRequest& r, std::stop_token) -> HttpResponse {
    if (r.url == "throws") throw std::runtime_error("bad URL");
    if (r.url == "server error") return {500, "oops", ""};
    return {0, "", "Could not resolve host"};
  });
  std::vector<std::string> results;
  int delivered = 0;
  for (const char* url : {"throws", "server error", "no network"})
    client.PostForm({url, {}, 1}, [&, url](const HttpResponse& r) {
      EXPECT_FALSE(r.Succeeded()) << url;
      results.push_back(std::to_string(r.status) + " " + r.error);
      ++delivered;
    });
  RunUntil(queue, delivered, 3);
  EXPECT_EQ(results, (std::vector<std::string>{"0 bad URL", "500 ", "0 Could not resolve host"}));
}

TEST(ThreadedHttpClient, DestroyingStopsTheRunningRequestAndDropsTheRest) {
  MainThreadQueue queue;
  std::promise<void> started;
  int transportCalls = 0;
  int delivered = 0;
  {
    ThreadedHttpClient client(queue, [&](const HttpRequest&, std::stop_token stop) {
      if (++transportCalls == 1) started.set_value();
      // A transport that would wait for a long time-out, but honours the stop token.
      while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
      return HttpResponse{0, "", "cancelled"};
    });
    for (int i = 0; i < 3; ++i) client.PostForm({"slow", {}, 60}, [&](auto&) { ++delivered; });
    started.get_future().wait();
  }
  queue.RunPending();
  EXPECT_EQ(transportCalls, 1);
  EXPECT_EQ(delivered, 0);
}

TEST(ThreadedHttpClient, UnavailableTransportAnswersWithAnError) {
  MainThreadQueue queue;
  ThreadedHttpClient client(queue, UnavailableTransport);
  int delivered = 0;
  HttpResponse got{200, "", ""};
  client.PostForm({"https://log.example", {}, 60}, [&](const HttpResponse& r) {
    got = r;
    ++delivered;
  });
  RunUntil(queue, delivered, 1);
  ASSERT_EQ(delivered, 1);
  EXPECT_EQ(got.status, 0);
  EXPECT_FALSE(got.error.empty());
}

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const std::vector<Case> cases = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"eyJh+b/c==", "eyJh%2Bb%2Fc%3D%3D"},  // a Base64 value
      {"a b&c=d", "a+b%26c%3Dd"},
      {"\xea\xb0\x80", "%EA%B0%80"},  // UTF-8 bytes one by one
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormEscape(c.text), c.encoded);
    EXPECT_EQ(FormUnescape(c.encoded), c.text);
  }
}

TEST(FormEncoding, FormsRoundTripAndBrokenEscapesAreKept) {
  const HttpForm form = {{"params", "eyJiIjoxfQ=="}, {"note", "a&b c"}};
  const std::string body = EncodeForm(form);
  EXPECT_EQ(body, "note=a%26b+c&params=eyJiIjoxfQ%3D%3D");
  EXPECT_EQ(DecodeForm(body), form);
  EXPECT_EQ(FormUnescape("100%"), "100%");
  EXPECT_EQ(FormUnescape("%zz%4"), "%zz%4");
  EXPECT_EQ(DecodeForm("a&&b=1"), (HttpForm{{"a", ""}, {"b", "1"}}));
}

}  // namespace
}  // namespace engine
