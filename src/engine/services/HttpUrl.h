// Checks and log forms of server addresses given by a setting or on the command line.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// An absolute http:// or https:// address with a host, and nothing a request line could
/// not carry: no spaces, control characters or non-ASCII bytes.
bool IsHttpUrl(std::string_view url);

/// The address as it may be written to the log: any "user:password@" before the host and
/// everything from a "?" or "#" on are left out (they may carry credentials or keys).
std::string UrlForLog(std::string_view url);

}  // namespace engine
