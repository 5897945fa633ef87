// The network transport of the desktop build: one request over libcurl, run on a worker
// thread of ThreadedHttpClient. Only http and https are spoken (no redirects, no other
// schemes); the request's time-out bounds the whole exchange, connecting included; an answer
// longer than the request allows is cut off and ends as an error; a stop request ends the
// exchange at once. Loopback addresses never go through a proxy.
#pragma once

#include <stop_token>

#include "engine/services/IHttpClient.h"

namespace engine {

/// Starts the network library once per process. Call it on the main thread before any
/// request (the desktop services do); the library then stays usable until the process has
/// ended, so requests still finishing while the program closes are safe. False if it
/// could not start (every request then fails).
bool StartNetwork();

/// Sends one request with libcurl and waits for its end (or for `stop`).
HttpResponse CurlTransport(const HttpRequest& request, std::stop_token stop);

}  // namespace engine
