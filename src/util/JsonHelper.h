// The JSON envelope of stage files and of the profile's lists: {"items":[...]}.
// Reading is forgiving: members are matched by name in any order, unknown members are
// ignored, a missing member keeps the field's default, and a text without "items" reads as
// an empty list. Element types provide ReadJson(const json&, T&) -> bool and
// WriteJson(json&, const T&); plain numbers and strings are built in.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

using json = nlohmann::json;

/// What a read found, besides the items.
struct JsonReadReport {
  bool parsed = true;  ///< the text was valid JSON
  int skipped = 0;     ///< elements that could not be used
  std::string error;   ///< first problem met, for the log
};

inline bool ReadJson(const json& j, int& out) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) return false;
  out = j.get<int>();
  return true;
}
inline bool ReadJson(const json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}
inline bool ReadJson(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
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
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    r.parsed = false;
    r.error = "not valid JSON";
    return out;
  }
  if (!doc.is_object()) {
    r.error = "not a JSON object";
    return out;
  }
  auto it = doc.find("items");
  if (it == doc.end()) return out;
  if (!it->is_array()) {
    r.error = "\"items\" is not an array";
    return out;
  }
  for (const json& e : *it) {
    T value{};
    if (ReadJson(e, value)) {
      out.push_back(std::move(value));
    } else {
      if (r.skipped == 0 && r.error.empty()) r.error = "unusable record " + e.dump();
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

/// Reads an optional member of a record: absent keeps the default; present with the wrong
/// type fails the record.
template <class T>
bool ReadMember(const json& obj, const char* key, T& field) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  return ReadJson(*it, field);
}

}  // namespace util
