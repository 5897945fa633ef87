/*
 * Turns the POSIX locale variables into an English language name and a country code.
 * ReadLocaleEnvironment fetches the strings and ParseLocale works on those alone, so it gives the
 * same result for the same input. ParseLocale splits LANGUAGE, then searches the candidates
 * through ParseEntry twice, in one order for the language and another for the country, so the two
 * may come from different variables.
 */
#include "engine/services/DesktopLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {
namespace {

struct Entry {
  std::string language;  // lower case, e.g. "ko"
  std::string country;   // upper case, e.g. "KR"; may be empty
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Compares against ASCII ranges, so the result does not depend on the C locale in force.
bool IsCountry(std::string_view tag) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (tag.size() == 2) return std::all_of(tag.begin(), tag.end(), letter);
  if (tag.size() == 3) return std::all_of(tag.begin(), tag.end(), digit);
  return false;
}

// "ko_KR.UTF-8@euro" -> {"ko", "KR"}; the country is the first tag after the language that
// is two letters or three digits. "C" and "POSIX" name no language.
Entry ParseEntry(std::string_view text) {
  // The encoding and modifier go first, as the "-" in "UTF-8" would otherwise count as a
  // separator. Without either, find_first_of gives npos and the whole text stays.
  text = text.substr(0, text.find_first_of(".@"));
  if (text.empty() || text == "C" || text == "POSIX") return {};
  auto sep = text.find_first_of("_-");
  Entry e;
  e.language = Lower(std::string(text.substr(0, sep)));
  // In "zh_Hant_TW" the first pass rejects "Hant" for its length and the second takes "TW". A text
  // that runs out of separators leaves the country empty.
  while (sep != std::string_view::npos && e.country.empty()) {
    text = text.substr(sep + 1);
    sep = text.find_first_of("_-");
    const std::string_view tag = text.substr(0, sep);
    if (IsCountry(tag)) e.country = Upper(std::string(tag));
  }
  return e;
}

std::string LanguageName(const Entry& e) {
  // The language code alone cannot choose the script here, so the country does: TW, HK and MO give
  // traditional, others or none give simplified.
  if (e.language == "zh") {
    const bool traditional = e.country == "TW" || e.country == "HK" || e.country == "MO";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
      {"el", "Greek"},         {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
      {"eu", "Basque"},        {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
      {"he", "Hebrew"},        {"hi", "Hindi"},      {"hu", "Hungarian"},  {"id", "Indonesian"},
      {"is", "Icelandic"},     {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
      {"lt", "Lithuanian"},    {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
      {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},      {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
      {"sr", "SerboCroatian"}, {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
  };
  for (const auto& [code, name] : kNames)
    if (code == e.language) return std::string(name);
  return "Unknown";
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  // Empty parts are kept: "" gives one empty entry and "ko:" gives "ko" and an empty one, for
  // which start equals the size. ParseLocale skips them because they parse to nothing.
  while (start <= list.size()) {
    const auto end = list.find(':', start);
    out.push_back(list.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

LocaleEnvironment ReadLocaleEnvironment() {
  return {Env("LANGUAGE"), Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")};
}

DesktopLocale ParseLocale(const LocaleEnvironment& env) {
  const std::vector<std::string> priority = SplitList(env.language);
  DesktopLocale out{"English", "US"};

  std::vector<std::string> forLanguage;
  // Only the first LANGUAGE entry may decide the language, while the country search below uses the
  // whole list. "de:fr_CA" with LANG "en_US.UTF-8" gives German and US; with LANG "C" it gives
  // German and CA.
  if (!priority.empty()) forLanguage.push_back(priority.front());
  forLanguage.insert(forLanguage.end(), {env.lcAll, env.lcMessages, env.lang});
  for (const std::string& text : forLanguage) {
    const Entry e = ParseEntry(text);
    // Skips unset, "C" and "POSIX" values. A code missing from the name table still ends the
    // search, as "Unknown".
    if (e.language.empty()) continue;
    out.systemLanguage = LanguageName(e);
    break;
  }

  // LANG comes before LC_MESSAGES here, the reverse of the language order.
  std::vector<std::string> forCountry{env.lcAll, env.lang, env.lcMessages};
  forCountry.insert(forCountry.end(), priority.begin(), priority.end());
  for (const std::string& text : forCountry) {
    const Entry e = ParseEntry(text);
    if (e.country.empty()) continue;
    out.localeCountryCode = e.country;
    break;
  }
  return out;
}

}  // namespace engine
