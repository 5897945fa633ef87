/*
 * Runs one HTTP request to its end on the calling thread, driving a single easy handle through a
 * multi handle so that another thread can wake the wait. CurlTransport sets the options, loops
 * over perform, message reading and poll, then turns the outcome into an HttpResponse: status 0
 * with an error text on failure, otherwise the server's status and body. OnData gathers the body
 * in a Received on the caller's stack and enforces the size limit. Handles belong to one call;
 * what calls share is the library start in StartNetwork.
 */
#include "engine/services/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/FormEncoding.h"

namespace engine {
namespace {

constexpr long kMaxConnectMs = 10'000;
constexpr int kPollMs = 250;  // a stop wakes the poll at once; this only bounds a lost wake-up

bool StartOnce() {
  // OpenSSL must not tear itself down from an exit handler while a worker may still be
  // finishing a request.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  // Has to follow the OpenSSL call: a libcurl built on OpenSSL initialises it here, and the
  // no-atexit option counts only at the first initialisation.
  return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Received {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// Takes a chunk whole or refuses it whole: with a limit of 10 and 8 bytes held, 2 more are
// accepted and 3 are refused.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  const std::size_t n = size * count;
  if (r->body.size() + n > r->limit) {
    r->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  r->body.append(data, n);
  return n;
}

// The proxy exceptions of the environment, with the loopback addresses added.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      list += ',';
      list += v;
      break;
    }
  }
  return list;
}

}  // namespace

bool StartNetwork() {
  // The static is initialised once even when threads arrive together, and a failed start is
  // remembered, not retried.
  static const bool started = StartOnce();
  return started;
}

HttpResponse CurlTransport(const HttpRequest& request, std::stop_token stop) {
  if (!StartNetwork()) return {0, "", "the network library could not start"};
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) return {0, "", "the network library could not start"};
  CURL* c = easy.get();

  // NaN and infinity have no value as a long, so they become 60 seconds. The clamp keeps the
  // result at 1 ms or more because libcurl reads 0 as "no time-out": 2.5 seconds gives 2500, and 0
  // gives 1.
  const double seconds = std::isfinite(request.timeoutSeconds) ? request.timeoutSeconds : 60.0;
  const long timeoutMs = std::clamp(static_cast<long>(seconds * 1000.0), 1L, 24L * 3600 * 1000);
  Received received;
  received.limit = request.maxResponseBytes;
  // libcurl keeps only a pointer to the POST data, so this string has to live until the transfer
  // is over.
  const std::string body = request.method == HttpMethod::Post ? EncodeForm(request.form) : "";
  const std::string noProxy = NoProxyList();
  std::unique_ptr<curl_slist, ListDeleter> headers;

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);  // a stopped name lookup is not waited for
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kMaxConnectMs));
  curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Volley");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
  // Lets libcurl give up early when the announced length is over the limit; OnData still counts
  // the bytes, for answers that announce none.
  if (request.maxResponseBytes > 0)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxResponseBytes));
  if (request.method == HttpMethod::Post) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }

  if (curl_multi_add_handle(multi.get(), c) != CURLM_OK)
    return {0, "", "the request could not be started"};
  CURLcode result = CURLE_OK;
  bool finished = false;
  {
    // A stop request from another thread wakes the poll below at once.
    CURLM* m = multi.get();
    // Destroying the callback at the end of this block waits for a wake-up still running on
    // another thread, so none can touch the multi handle once its cleanup starts. If the stop came
    // earlier, the callback runs right here and the loop is not entered.
    std::stop_callback wake(stop, [m] { curl_multi_wakeup(m); });
    while (!stop.stop_requested()) {
      int running = 0;
      if (curl_multi_perform(m, &running) != CURLM_OK) break;
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
          result = msg->data.result;
          finished = true;
        }
      }
      if (finished || running == 0) break;
      if (curl_multi_poll(m, nullptr, 0, kPollMs, nullptr) != CURLM_OK) break;
    }
  }
  curl_multi_remove_handle(multi.get(), c);

  // A transfer that finished before the stop was noticed still delivers its outcome.
  if (stop.stop_requested() && !finished) return {0, "", "cancelled"};
  if (!finished) return {0, "", "the request ended without an answer"};
  // Tested before the general error, because a refusal by OnData arrives as a plain write error
  // that would hide the reason.
  if (received.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
    return {0, "",
            "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes"};
  if (result != CURLE_OK) return {0, "", curl_easy_strerror(result)};
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // HTTP errors such as 404 also end here, with their status and body and no error text.
  return {static_cast<int>(status), std::move(received.body), ""};
}

}  // namespace engine
