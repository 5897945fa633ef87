// Contract of the HTTP client: form POSTs and plain GETs with a time-out whose completion
// runs on the main thread. A request never blocks the frame and never throws: a bad
// address, no network, a time-out or an answer larger than the request allows all end as
// a response with an error text.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine {

/// Form fields by name; sent as application/x-www-form-urlencoded.
using HttpForm = std::map<std::string, std::string>;

/// What a request asks of the server.
enum class HttpMethod { Post, Get };

/// One request.
struct HttpRequest {
  std::string url;                             ///< full address
  HttpForm form;                               ///< the body's fields (POST only)
  double timeoutSeconds = 60;                  ///< whole-request time-out
  HttpMethod method = HttpMethod::Post;        ///< POST of the form, or GET
  std::size_t maxResponseBytes = 1024 * 1024;  ///< a longer answer ends the request with an error
};

/// How a request ended.
struct HttpResponse {
  int status = 0;     ///< HTTP status; 0 when no answer came
  std::string body;   ///< response text
  std::string error;  ///< transport error text; empty when an answer came

  /// An answer came and its status is 2xx.
  bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

/// HTTP client.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  /// Sends a request; `done` (optional) runs on the main thread when it ends.
  virtual void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) = 0;

  /// Sends a form POST (the request's method is ignored).
  void PostForm(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
    HttpRequest post = request;
    post.method = HttpMethod::Post;
    Send(post, std::move(done));
  }
  /// Sends a GET of `url`.
  void Get(const std::string& url, double timeoutSeconds, std::size_t maxResponseBytes,
           std::function<void(const HttpResponse&)> done) {
    HttpRequest get;
    get.url = url;
    get.timeoutSeconds = timeoutSeconds;
    get.method = HttpMethod::Get;
    get.maxResponseBytes = maxResponseBytes;
    Send(get, std::move(done));
  }
};

}  // namespace engine
