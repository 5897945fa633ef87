// Contract of the HTTP client: form POSTs with a time-out whose completion runs on the
// main thread. A request never blocks the frame and never throws: a bad address, no
// network or a time-out all end as a response with an error text.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

/// Form fields by name; sent as application/x-www-form-urlencoded.
using HttpForm = std::map<std::string, std::string>;

/// One form POST.
struct HttpRequest {
  std::string url;             ///< full address
  HttpForm form;               ///< the body's fields
  double timeoutSeconds = 60;  ///< whole-request time-out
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

  /// Sends a form POST; `done` (optional) runs on the main thread when it ends.
  virtual void PostForm(const HttpRequest& request,
                        std::function<void(const HttpResponse&)> done) = 0;
};

}  // namespace engine
