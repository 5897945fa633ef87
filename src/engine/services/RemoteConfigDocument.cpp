/*
 * Turns the text of a JSON object into a flat map of typed values; a parse failure or a top level
 * that is not an object yields nothing.
 */
#include "engine/services/RemoteConfigDocument.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"

namespace engine {

std::optional<ConfigMap> ParseConfigDocument(std::string_view text, std::string& error) {
  const std::optional<nlohmann::json> parsed = ParseJson(text, &error);
  if (!parsed) return std::nullopt;
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  ConfigMap values;
  for (const auto& [key, v] : doc.items()) {
    // Integers are tested before is_number, which accepts them too; otherwise 3 would be stored as
    // a double.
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
