// The game's term table (assets/Localization/terms.json): English and Korean hold the same
// terms, each with a text in both and the same placeholders ({0}, {1}, …), one term a line;
// and every term the game's screens and code ask for is in it, so that no label shows a
// term's name in either language.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/TemplatePool.h"
#include "app/TermText.h"
#include "content/SettingsTemplates.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/field/Define.h"
#include "profile/GameData.h"
#include "support/StageJson.h"
#include "tools/sim/PlaySession.h"

namespace {

std::string TableText() {
  std::ifstream in(std::filesystem::path(VOLLEY_SOURCE_DIR) / "assets" / "Localization" /
                   "terms.json");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The "{0}", "{1}" … marks of a text.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    size_t end = open + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > open + 1 && end < text.size() && text[end] == '}')
      found.insert(text.substr(open, end - open + 1));
  }
  return found;
}

// A line of the table that holds one term whole:
//     "Name": {"English": "…", "Korean": "…"},   (the last one without its comma)
bool OneTermLine(const std::string& line) {
  const std::string head = "    \"";
  if (line.rfind(head, 0) != 0) return false;
  size_t at = head.size();
  const size_t nameStart = at;
  while (at < line.size() &&
         (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
    ++at;
  if (at == nameStart) return false;
  const std::string english = "\": {\"English\": \"", korean = "\", \"Korean\": \"";
  if (line.compare(at, english.size(), english) != 0) return false;
  at += english.size();
  const size_t k = line.find(korean, at);
  if (k == std::string::npos) return false;
  const bool last = line.size() >= 2 && line.compare(line.size() - 2, 2, "\"}") == 0;
  const bool comma = line.size() >= 3 && line.compare(line.size() - 3, 3, "\"},") == 0;
  return (last || comma) && line.size() >= k + korean.size() + (comma ? 3 : 2);
}

TEST(TermTableTest, BothLanguagesHoldTheSameTermsAndPlaceholders) {
  const nlohmann::json table = nlohmann::json::parse(TableText());
  ASSERT_EQ(table["languages"], nlohmann::json::parse(R"(["English", "Korean"])"))
      << "English first: it is the fallback";
  ASSERT_GT(table["terms"].size(), 50u);
  for (const auto& [term, texts] : table["terms"].items()) {
    SCOPED_TRACE(term);
    ASSERT_TRUE(texts.is_object());
    EXPECT_EQ(texts.size(), 2u) << "English and Korean only";
    ASSERT_TRUE(texts.contains("English") && texts["English"].is_string());
    ASSERT_TRUE(texts.contains("Korean") && texts["Korean"].is_string());
    const std::string english = texts["English"], korean = texts["Korean"];
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(korean.empty());
    EXPECT_EQ(Placeholders(english), Placeholders(korean));
  }
}

TEST(TermTableTest, OneTermALine) {
  // Helpers add their terms side by side: each term stands alone on its line.
  std::istringstream lines(TableText());
  int inTerms = 0, count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line == "  \"terms\": {") {
      inTerms = 1;
      continue;
    }
    if (inTerms == 1 && line == "  }") inTerms = 2;
    if (inTerms != 1) continue;
    EXPECT_TRUE(OneTermLine(line)) << line;
    ++count;
  }
  EXPECT_EQ(static_cast<size_t>(count), nlohmann::json::parse(TableText())["terms"].size());
}

// The terms on a node tree's labels.
void CollectTerms(const engine::Node& root, std::set<std::string>& out) {
  std::vector<app::TermText*> labels;
  root.GetComponentsInChildren<app::TermText>(labels, true);
  for (app::TermText* t : labels)
    if (!t->term.empty()) out.insert(t->term);
}

TEST(TermTableTest, EveryTermTheGameAsksForIsInTheTable) {
  const nlohmann::json terms = nlohmann::json::parse(TableText())["terms"];
  std::set<std::string> asked = {"Score_X", "Stage_X", "Language_English", "Language_Korean"};
  for (int stage = game::Define::TUTORIAL_STAGE_SHOCK_BALL; stage <= game::Define::TUTORIAL_STAGE;
       ++stage)
    asked.insert("TutorialWarning_" + std::to_string(stage));
  tools::PlaySession session;
  engine::World::Scope scope(session.World());
  using app::TemplatePool;
  for (const char* field :
       {TemplatePool::POPUP_OPTION, TemplatePool::POPUP_PAUSE, TemplatePool::POPUP_LANGUAGE,
        TemplatePool::POPUP_HELP, TemplatePool::POPUP_EXIT, TemplatePool::POPUP_TERM,
        TemplatePool::POPUP_TUTORIAL}) {
    const engine::Node* templ = TemplatePool::Instance().Get(field);
    ASSERT_NE(templ, nullptr) << field;
    CollectTerms(*templ, asked);
  }
  // The menu, and a tutorial stage with its overlay.
  ASSERT_TRUE(session.World().Scenes().LoadNow("Menu"));
  CollectTerms(session.World().SceneRoot(), asked);
  session.World().Ext<content::GameSceneOptions>().tutorial = true;
  ASSERT_TRUE(session.OpenStageText(
      testing_support::StageJson().Balls(1).Points(10).Block(0, 2, 0, 3).Text(), 1));
  CollectTerms(session.World().SceneRoot(), asked);
  EXPECT_GT(asked.size(), 50u);
  for (const std::string& term : asked) EXPECT_TRUE(terms.contains(term)) << term;
}

}  // namespace
