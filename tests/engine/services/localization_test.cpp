#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/services/FakeLocalization.h"
#include "engine/services/FileLocalization.h"

namespace engine {
namespace {

constexpr const char* kTables = R"({
  "languages": ["English", "Korean", "Japanese"],
  "terms": {
    "Score_X": {"English": "Score", "Korean": "점수", "Japanese": ""},
    "Stage_X": {"English": "Stage {0}"},
    "Claim":   {"Korean": "받기", "French": "Réclamer"},
    "Broken":  "not an object"
  }
})";

TEST(FileLocalization, LooksUpTermsWithFallbacks) {
  testing::TempFolder dir;
  FileLocalization loc(dir.Write("tables.json", kTables), "Korean", dir / "language.txt");
  ASSERT_EQ(loc.CurrentLanguage(), "Korean");  // the device's language is enabled
  EXPECT_EQ(loc.EnabledLanguages(), (std::vector<std::string>{"English", "Korean", "Japanese"}));

  struct Case {
    const char* language;
    const char* term;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Korean", "Score_X", "점수"},
      {"Korean", "Stage_X", "Stage {0}"},  // no Korean text: the first language's
      {"Japanese", "Score_X", "Score"},    // an empty text counts as missing
      {"English", "Claim", "Claim"},       // neither language has it: the term itself
      {"Korean", "Unknown_Term", "Unknown_Term"},
      {"Korean", "Broken", "Broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.term);
    ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
    EXPECT_EQ(loc.Text(c.term), c.expected);
  }
}

TEST(FileLocalization, OnlyEnabledLanguagesCanBeChosenAndTheChoiceIsRemembered) {
  testing::TempFolder dir;
  const auto tables = dir.Write("tables.json", kTables);
  {
    FileLocalization loc(tables, "German", dir / "language.txt");
    EXPECT_EQ(loc.CurrentLanguage(), "English");  // device language not enabled
    std::vector<std::string> changes;
    loc.LanguageChanged().Subscribe([&](const std::string& l) { changes.push_back(l); });

    EXPECT_FALSE(loc.SetCurrentLanguage("French"));  // has a text but is not enabled
    EXPECT_FALSE(loc.SetCurrentLanguage("German"));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_TRUE(loc.SetCurrentLanguage("Japanese"));
    EXPECT_TRUE(loc.SetCurrentLanguage("Japanese"));  // no change, no event
    EXPECT_EQ(changes, std::vector<std::string>{"Japanese"});
  }
  FileLocalization again(tables, "Korean", dir / "language.txt");
  EXPECT_EQ(again.CurrentLanguage(), "Japanese");  // the choice beats the device language
}

TEST(FileLocalization, MissingOrBrokenTablesReadEveryTermAsItself) {
  testing::TempFolder dir;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const auto& file : {dir / "absent.json", dir.Write("bad.json", "{\"terms\": ["),
                           dir.Write("deep.json", R"({"terms":{"Score_X":{"English":"Score"},)"
                                                  R"("Deep":)" +
                                                      deep + "}}")}) {
    SCOPED_TRACE(file.string());
    FileLocalization loc(file, "English", {});
    EXPECT_TRUE(loc.EnabledLanguages().empty());
    EXPECT_EQ(loc.Text("Score_X"), "Score_X");
    EXPECT_FALSE(loc.SetCurrentLanguage("English"));
  }
}

TEST(FileLocalization, WithoutALanguageListTheLanguagesComeInOrderOfAppearance) {
  testing::TempFolder dir;
  const auto file = dir.Write("tables.json", R"({"terms": {
      "B": {"Korean": "나", "English": "b"},
      "A": {"English": "a", "Japanese": "あ"}}})");
  FileLocalization loc(file, "Thai", {});
  EXPECT_EQ(loc.EnabledLanguages(), (std::vector<std::string>{"Korean", "English", "Japanese"}));
  EXPECT_EQ(loc.CurrentLanguage(), "Korean");
  EXPECT_EQ(loc.Text("B"), "나");
}

TEST(FakeLocalization, TablesFilledByTheTest) {
  FakeLocalization loc;
  loc.SetText("Claim", "English", "Claim!");
  loc.SetText("Claim", "Korean", "받기");
  loc.SetDeviceLanguage("Korean");
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  EXPECT_EQ(loc.DeviceLanguage(), "Korean");
  ASSERT_TRUE(loc.SetCurrentLanguage(loc.DeviceLanguage()));
  EXPECT_EQ(loc.Text("Claim"), "받기");
  EXPECT_EQ(loc.Text("Nope"), "Nope");
}

}  // namespace
}  // namespace engine
