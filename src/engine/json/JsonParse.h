// The one way JSON text from outside the program is parsed: stage files, replays, the
// profile's lists, the settings and language files. Text nested deeper than kMaxJsonDepth
// is refused before anything is built from it: reading, copying and printing a JSON value
// recurse once per level, so a deep enough text would overflow the stack.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The deepest nesting of arrays and objects any input may have. The game's own files need
/// 3 levels (an envelope, its array, a record); 64 leaves room for every reasonable writer.
inline constexpr int kMaxJsonDepth = 64;

/// How deeply the arrays and objects of a JSON text nest ({"items":[1]} is 2). Brackets in
/// strings do not count. Stops at the first level past `limit` and returns limit + 1, so a
/// text of any length is scanned once with constant memory.
inline int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          if (deepest > limit) return limit + 1;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

/// Parses JSON text from outside: nothing, and the reason in `error`, when the text nests
/// deeper than kMaxJsonDepth or is not valid JSON. Never throws.
template <class Json = nlohmann::json>
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
  if (JsonNestingDepth(text) > kMaxJsonDepth) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return doc;
}

}  // namespace engine
