/*
 * Checks how locale variables turn into a language name and a country code. The language and the
 * country are found separately, so they may come from different variables, and English and US fill
 * in for whichever is missing.
 */
#include "engine/services/DesktopLocale.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(DesktopLocale, ReadsLanguageAndCountryFromTheLocaleVariables) {
  struct Case {
    const char* name;
    LocaleEnvironment env;
    DesktopLocale expected;
  };
  // The first value is LANGUAGE, the second LC_ALL and the last LANG. With "pt_BR:pt" and "C", the
  // first list entry gives Portuguese, and also BR, because "C" names no country.
  const std::vector<Case> cases = {
      {"nothing set", {}, {"English", "US"}},
      {"C locale", {"", "", "", "C.UTF-8"}, {"English", "US"}},
      {"LANG only", {"", "", "", "ko_KR.UTF-8"}, {"Korean", "KR"}},
      {"LC_ALL beats LANG", {"", "ja_JP.UTF-8", "", "ko_KR.UTF-8"}, {"Japanese", "JP"}},
      {"LANGUAGE list decides the language", {"fr:en", "", "", "de_DE.UTF-8"}, {"French", "DE"}},
      {"country from LANGUAGE when nothing else names one",
       {"pt_BR:pt", "", "", "C"},
       {"Portuguese", "BR"}},
      {"modifier and codeset", {"", "", "", "de_AT.ISO-8859-1@euro"}, {"German", "AT"}},
      {"language without country", {"", "", "", "es"}, {"Spanish", "US"}},
      {"traditional Chinese", {"", "", "", "zh_TW.UTF-8"}, {"ChineseTraditional", "TW"}},
      {"simplified Chinese", {"", "", "", "zh_CN.UTF-8"}, {"ChineseSimplified", "CN"}},
      {"numeric region", {"", "", "", "es_419.UTF-8"}, {"Spanish", "419"}},
      {"unknown language", {"", "", "", "tlh_XX"}, {"Unknown", "XX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DesktopLocale got = ParseLocale(c.env);
    EXPECT_EQ(got.systemLanguage, c.expected.systemLanguage);
    EXPECT_EQ(got.localeCountryCode, c.expected.localeCountryCode);
  }
}

}  // namespace
}  // namespace engine
