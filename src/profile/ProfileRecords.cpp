/*
 * Turns vectors of reward records into compact JSON text and back. Encoding goes from
 * EncodeRecords through the Encode template to the Write overload of the record type; decoding
 * goes from the public Decode functions through the Decode template to the matching Read overload.
 * Read and Write each spell out the member names, so a name changed in one has to be changed in
 * the other. Decoding is all or nothing: the first bad record rejects the whole array.
 */
#include "profile/ProfileRecords.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"

namespace profile {
namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// An int member that is present and fits.
bool Int(const json& obj, const char* name, int& out) {
  auto it = obj.find(name);
  if (it == obj.end()) return false;
  if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    // Compared in 64 bits before narrowing: 2147483648 is refused here, where a direct cast to int
    // would wrap to a negative number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  // Strings, booleans, null and floating-point numbers end here; 5.0 counts as floating point and
  // is refused.
  return false;
}

bool Bool(const json& obj, const char* name, bool& out) {
  auto it = obj.find(name);
  if (it == obj.end() || !it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// An enumeration member: one of the values 0..last.
template <class E>
bool Enum(const json& obj, const char* name, E last, E& out) {
  int v = 0;
  // The range is checked on the int before the cast, so out keeps its old value on failure. With
  // Skill4 as last, 4 is taken while 5 and -1 are refused.
  if (!Int(obj, name, v) || v < 0 || v > static_cast<int>(last)) return false;
  out = static_cast<E>(v);
  return true;
}

bool Read(const json& j, ConnectBonus& r) {
  return j.is_object() && Int(j, "target", r.target) && Int(j, "current", r.current) &&
         Bool(j, "isCleared", r.isCleared) && Bool(j, "isClaimed", r.isClaimed);
}
// The bounds name the last enumerator, so a kind or prize appended to its enumeration has to
// become the bound here, or records holding it are refused. Reading stops at the first failure and
// leaves r partly filled.
bool Read(const json& j, DailyMission& r) {
  return j.is_object() && Enum(j, "mission", DailyMission_Mission::UseItem, r.mission) &&
         Enum(j, "prize", DailyMission_Prize::Skill4, r.prize) && Int(j, "target", r.target) &&
         Int(j, "current", r.current) && Bool(j, "isCleared", r.isCleared) &&
         Bool(j, "isClaimed", r.isClaimed);
}
bool Read(const json& j, Achievement_Progress& r) {
  return j.is_object() && Enum(j, "mission", Achievement_Mission::ItemMania, r.mission) &&
         Int(j, "current", r.current) && Int(j, "nextIdx", r.nextIdx);
}

ordered_json Write(const ConnectBonus& r) {
  // ordered_json keeps insertion order, so these assignments fix the member order of the text;
  // plain json would sort the names.
  ordered_json j;
  j["target"] = r.target;
  j["current"] = r.current;
  j["isCleared"] = r.isCleared;
  j["isClaimed"] = r.isClaimed;
  return j;
}
ordered_json Write(const DailyMission& r) {
  ordered_json j;
  j["mission"] = static_cast<int>(r.mission);
  j["prize"] = static_cast<int>(r.prize);
  j["target"] = r.target;
  j["current"] = r.current;
  j["isCleared"] = r.isCleared;
  j["isClaimed"] = r.isClaimed;
  return j;
}
ordered_json Write(const Achievement_Progress& r) {
  ordered_json j;
  j["mission"] = static_cast<int>(r.mission);
  j["current"] = r.current;
  j["nextIdx"] = r.nextIdx;
  return j;
}

template <class T>
std::string Encode(const std::vector<T>& records) {
  // An explicit array makes an empty vector come out as an empty list; a default-constructed value
  // would be written as null.
  ordered_json items = ordered_json::array();
  for (const T& r : records) items.push_back(Write(r));
  ordered_json doc;
  doc["items"] = std::move(items);
  return doc.dump();
}

template <class T>
std::optional<std::vector<T>> Decode(std::string_view text, size_t count, std::string* problem) {
  // problem may be null, and it is written on failure alone, so after a success it still holds its
  // old text.
  auto fail = [&](std::string why) -> std::optional<std::vector<T>> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (text.empty()) return fail("empty");
  std::string why;
  std::optional<json> parsed = engine::ParseJson(text, &why);
  if (!parsed) return fail(why);
  const json& doc = *parsed;
  if (!doc.is_object()) return fail("not a JSON object");
  auto it = doc.find("items");
  if (it == doc.end() || !it->is_array()) return fail("no \"items\" array");
  if (it->size() != count)
    return fail(std::to_string(it->size()) + " records instead of " + std::to_string(count));
  // The size check above keeps the loop's index inside the array. Records fill a local vector, so
  // a partly read one is dropped with it.
  std::vector<T> out(count);
  for (size_t i = 0; i < count; ++i)
    if (!Read((*it)[i], out[i])) return fail("record " + std::to_string(i) + " is unusable");
  return out;
}

}  // namespace

ConnectBonus ConnectBonus::ForMinute(int minute) {
  static constexpr int kTargets[] = {5, 10, 30, 60, 90, 120};
  ConnectBonus r;
  // minute is a row index, not a number of minutes: 3 gives 60, while 30 lies outside 1..5 and
  // gives 5.
  r.target = minute >= 1 && minute <= 5 ? kTargets[minute] : 5;
  return r;
}

int DailyMission::TargetOf(DailyMission_Mission mission) {
  switch (mission) {
    case DailyMission_Mission::DestroyBlock:
      return 400;
    case DailyMission_Mission::GetScore:
      return 20000;
    case DailyMission_Mission::ClearStage:
      return 10;
    case DailyMission_Mission::GetStar:
      return 20;
    case DailyMission_Mission::MakeCombo:
      return 15;
    case DailyMission_Mission::UseItem:
      return 5;
    default:
      return 3;
  }
}

std::string EncodeRecords(const std::vector<ConnectBonus>& records) {
  return Encode(records);
}
std::string EncodeRecords(const std::vector<DailyMission>& records) {
  return Encode(records);
}
std::string EncodeRecords(const std::vector<Achievement_Progress>& records) {
  return Encode(records);
}

std::optional<std::vector<ConnectBonus>> DecodeConnectBonus(std::string_view text, size_t count,
                                                            std::string* problem) {
  return Decode<ConnectBonus>(text, count, problem);
}
std::optional<std::vector<DailyMission>> DecodeDailyMission(std::string_view text, size_t count,
                                                            std::string* problem) {
  return Decode<DailyMission>(text, count, problem);
}
std::optional<std::vector<Achievement_Progress>> DecodeAchievement(std::string_view text,
                                                                   size_t count,
                                                                   std::string* problem) {
  return Decode<Achievement_Progress>(text, count, problem);
}

}  // namespace profile
