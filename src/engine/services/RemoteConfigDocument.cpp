#include "engine/services/RemoteConfigDocument.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr int kMaxDepth = 32;

// The deepest nesting of arrays and objects, counted outside strings.
int NestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kMaxDepth) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<ConfigMap> ParseConfigDocument(std::string_view text, std::string& error) {
  if (NestingDepth(text) > kMaxDepth) {
    error = "nested too deeply";
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  ConfigMap values;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_boolean())
      values[key] = v.get<bool>();
    else if (v.is_number_integer())
      values[key] = v.get<std::int64_t>();
    else if (v.is_number())
      values[key] = v.get<double>();
    else if (v.is_string())
      values[key] = v.get<std::string>();
    else
      values[key] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return values;
}

}  // namespace engine
