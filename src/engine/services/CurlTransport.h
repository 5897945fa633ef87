// The network transport of the desktop build: one request over libcurl, run on a worker
// thread of ThreadedHttpClient. Only http and https are spoken (no redirects, no other
// schemes); the request's time-out bounds the whole exchange, connecting included; an answer
// longer than the request allows is cut off and ends as an error; a stop request ends the
// exchange at once. Loopback addresses never go through a proxy.
#pragma once

#include <stop_token>

#include "engine/services/IHttpClient.h"

namespace engine {

/// Sends one request with libcurl and waits for its end (or for `stop`).
HttpResponse CurlTransport(const HttpRequest& request, std::stop_token stop);

}  // namespace engine
