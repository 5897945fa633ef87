// The JSON envelope of stage files and of the profile's lists: {"items":[...]}.
// Reading is forgiving: members are matched by name in any order, unknown members are
// ignored, a missing member keeps the field's default, and a text without "items" reads as
// an empty list. Element types provide ReadJson(const json&, T&) -> bool and
// WriteJson(json&, const T&); plain numbers and strings are built in.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonParse.h"

namespace util {

using json = nlohmann::json;

/// What a read found, besides the items.
struct JsonReadReport {
  bool parsed = true;    ///< the text was valid JSON, nested no deeper than kMaxJsonDepth
  bool envelope = true;  ///< ... and an object whose "items", if there, is an array
  int skipped = 0;       ///< elements that could not be used
  std::string error;     ///< first problem met, for the log
};

/// A whole number that fits an int: 5 and 5.0 read as 5; 5.5, 1e10 and "5" do not read.
inline bool ReadJson(const json& j, int& out) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double v = j.get<double>();
    if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi)) || v != std::trunc(v))
      return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}
/// A number within the range of a float.
inline bool ReadJson(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(v);
  return true;
}
inline bool ReadJson(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
inline bool ReadJson(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
inline bool ReadJson(const json& j, long long& out) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) return false;
  out = j.get<long long>();
  return true;
}
inline bool ReadJson(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}
inline void WriteJson(json& j, bool v) {
  j = v;
}
inline void WriteJson(json& j, long long v) {
  j = v;
}
inline void WriteJson(json& j, double v) {
  j = v;
}
inline void WriteJson(json& j, int v) {
  j = v;
}
inline void WriteJson(json& j, float v) {
  j = v;
}
inline void WriteJson(json& j, const std::string& v) {
  j = v;
}

/// Reads the "items" of an envelope; elements that cannot be read are skipped and counted.
template <class T>
std::vector<T> JsonToList(std::string_view text, JsonReadReport* report = nullptr) {
  std::vector<T> out;
  JsonReadReport local;
  JsonReadReport& r = report ? *report : local;
  std::optional<json> parsed = engine::ParseJson(text, &r.error);
  if (!parsed) {
    r.parsed = r.envelope = false;
    return out;
  }
  const json& doc = *parsed;
  if (!doc.is_object()) {
    r.envelope = false;
    r.error = "not a JSON object";
    return out;
  }
  auto it = doc.find("items");
  if (it == doc.end()) return out;
  if (!it->is_array()) {
    r.envelope = false;
    r.error = "\"items\" is not an array";
    return out;
  }
  for (const json& e : *it) {
    T value{};
    if (ReadJson(e, value)) {
      out.push_back(std::move(value));
    } else {
      if (r.skipped == 0 && r.error.empty()) {
        // Enough of the record to find it in the file; a long one is cut.
        std::string shown = e.dump(-1, ' ', false, json::error_handler_t::replace);
        if (shown.size() > 200) shown = shown.substr(0, 200) + "...";
        r.error = "unusable record " + shown;
      }
      ++r.skipped;
    }
  }
  return out;
}

/// The compact (or indented) envelope text of a list.
template <class T>
std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
  json arr = json::array();
  for (const T& v : items) {
    json e;
    WriteJson(e, v);
    arr.push_back(std::move(e));
  }
  json doc = json::object();
  doc["items"] = std::move(arr);
  return prettyPrint ? doc.dump(4) : doc.dump();
}

/// Reads the "items" of a fixed array's envelope (the same form as a list's).
template <class T>
std::vector<T> JsonToArray(std::string_view text, JsonReadReport* report = nullptr) {
  return JsonToList<T>(text, report);
}

/// The envelope of a map: {"keys":[...],"items":[...]}, index i of "keys" naming index i
/// of "items", in key order.
template <class K, class V>
std::string ToJson(const std::map<K, V>& map, bool prettyPrint = false) {
  json keys = json::array();
  json items = json::array();
  for (const auto& [k, v] : map) {
    json jk;
    json jv;
    WriteJson(jk, k);
    WriteJson(jv, v);
    keys.push_back(std::move(jk));
    items.push_back(std::move(jv));
  }
  json doc = json::object();
  doc["keys"] = std::move(keys);
  doc["items"] = std::move(items);
  return prettyPrint ? doc.dump(4) : doc.dump();
}

/// Reads a map's envelope: pairs whose key or value cannot be read are skipped, and so are
/// keys or values without a partner; a later duplicate key wins.
template <class K, class V>
std::map<K, V> JsonToDict(std::string_view text) {
  std::map<K, V> out;
  std::optional<json> parsed = engine::ParseJson(text);
  if (!parsed || !parsed->is_object()) return out;
  const json& doc = *parsed;
  auto keys = doc.find("keys");
  auto items = doc.find("items");
  if (keys == doc.end() || items == doc.end() || !keys->is_array() || !items->is_array())
    return out;
  const std::size_t n = std::min(keys->size(), items->size());
  for (std::size_t i = 0; i < n; ++i) {
    K k{};
    V v{};
    if (ReadJson((*keys)[i], k) && ReadJson((*items)[i], v)) out[std::move(k)] = std::move(v);
  }
  return out;
}

/// Reads an optional member of a record: absent keeps the default; present with the wrong
/// type fails the record.
template <class T>
bool ReadMember(const json& obj, const char* key, T& field) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  return ReadJson(*it, field);
}

}  // namespace util
