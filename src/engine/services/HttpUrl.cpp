/*
 * Checks HTTP addresses and shortens them for the log by slicing string views, without a full URL
 * parser. Both public functions use AfterScheme to split off the scheme, then cut out the
 * authority, the part before the path, and drop user details up to its last "@".
 */
#include "engine/services/HttpUrl.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

std::string_view AfterScheme(std::string_view url, std::string_view& scheme) {
  for (std::string_view s : {"http://", "https://"}) {
    if (url.size() >= s.size()) {
      std::string lower(url.substr(0, s.size()));
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == s) {
        scheme = url.substr(0, s.size());
        return url.substr(s.size());
      }
    }
  }
  scheme = {};
  return {};
}

}  // namespace

bool IsHttpUrl(std::string_view url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  std::string_view scheme;
  const std::string_view rest = AfterScheme(url, scheme);
  if (scheme.empty()) return false;
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // The last "@" ends the user details, so a password containing "@" is skipped whole.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  // The host: a bracketed IPv6 address or a name, then an optional all-digit port.
  std::string_view host = authority;
  std::string_view port;
  // Brackets are handled first because the colons inside an IPv6 address are not port separators.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
      if (port.empty()) return false;
    }
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return false;
  }
  if (host.empty() || host == "[]") return false;
  // The length limit keeps `stoi` below from overflowing: "99999" passes here and is refused by
  // the range check.
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return false;
  return port.empty() || std::stoi(std::string(port)) <= 65535;
}

std::string UrlForLog(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  std::string_view scheme;
  std::string_view rest = AfterScheme(url, scheme);
  if (scheme.empty()) return std::string(url);
  const auto slash = rest.find('/');
  // Only the part before the first slash is searched, so an "@" in the path is kept.
  const std::string_view authority = rest.substr(0, slash);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    rest.remove_prefix(at + 1);
  return std::string(scheme) + std::string(rest);
}

}  // namespace engine
