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

#include "app/KestoPopup.h"
#include "app/TemplatePool.h"
#include "app/TermText.h"
#include "content/SettingsTemplates.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/FakeLocalization.h"
#include "engine/ui/Text.h"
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

// Labels that read the same in both languages: a language's own name, the skill buttons'
// glyphs.
bool SameInBothLanguages(const std::string& text) {
  for (const char* name : {"English", "WALL", "BEAM"})
    if (text == name) return true;
  return false;
}

// A word of three or more Latin letters (the game's name aside): English on a Korean screen.
bool HasEnglishWord(const std::string& text) {
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
      word += text[i];
      continue;
    }
    if (word.size() >= 3 && word != "Volley") return true;
    word.clear();
  }
  return false;
}

// The labels under root that show an English word, or will when they are shown (hidden ones
// without a term), as "path: text".
void EnglishLabels(const engine::Node& root, std::vector<std::string>& out) {
  std::vector<engine::Text*> labels;
  root.GetComponentsInChildren<engine::Text>(labels, true);
  for (engine::Text* t : labels) {
    if (!HasEnglishWord(t->text) || SameInBothLanguages(t->text)) continue;
    // Hidden for now, it shows its term when it is shown.
    if (auto* term = t->GetNode()->GetComponent<app::TermText>();
        term && !term->term.empty() && !t->GetNode()->ActiveInHierarchy())
      continue;
    std::string path = t->GetNode()->Name();
    for (const engine::Node* n = t->GetNode()->Parent(); n && n != &root; n = n->Parent())
      path = n->Name() + "/" + path;
    out.push_back(path + ": " + t->text);
  }
}

// With the game's own term table in Korean, the menu, a stage with its HUD and tutorial, and
// every popup show no English word: each label the player reads is a term.
TEST(TermTableTest, InKoreanNoLabelIsLeftInEnglish) {
  tools::PlaySession session;
  engine::World::Scope scope(session.World());
  engine::FakeLocalization& loc = *session.Services().localization;
  const nlohmann::json table = nlohmann::json::parse(TableText());
  for (const auto& [term, texts] : table["terms"].items())
    for (const char* language : {"English", "Korean"})
      loc.SetText(term, language, texts[language].get<std::string>());
  ASSERT_TRUE(loc.SetCurrentLanguage("Korean"));
  std::vector<std::string> english;

  ASSERT_TRUE(session.World().Scenes().LoadNow("Menu"));
  session.Runner().Frames(2);
  EnglishLabels(session.World().SceneRoot(), english);
  session.World().Ext<content::GameSceneOptions>().tutorial = true;
  ASSERT_TRUE(session.OpenStageText(
      testing_support::StageJson().Balls(1).Points(10).Block(0, 2, 0, 3).Text(), 1));
  session.Runner().Frames(2);
  EnglishLabels(session.World().SceneRoot(), english);

  using app::TemplatePool;
  int looked = 0;
  for (const char* field : {TemplatePool::POPUP_STAGE_BONUS,
                            TemplatePool::POPUP_START_BONUS,
                            TemplatePool::POPUP_BONUS_STACK,
                            TemplatePool::POPUP_OPTION,
                            TemplatePool::POPUP_MISSION,
                            TemplatePool::POPUP_STORE,
                            TemplatePool::POPUP_PAUSE,
                            TemplatePool::POPUP_EXIT,
                            TemplatePool::POPUP_HELP,
                            TemplatePool::POPUP_DAILY_BONUS,
                            TemplatePool::POPUP_WIN,
                            TemplatePool::POPUP_LOSE,
                            TemplatePool::POPUP_REVIVE,
                            TemplatePool::POPUP_DAILY_GIFT,
                            TemplatePool::POPUP_FREE_COIN,
                            TemplatePool::POPUP_TERM,
                            TemplatePool::POPUP_LANGUAGE,
                            TemplatePool::POPUP_LASTCHANCE,
                            TemplatePool::POPUP_LASTCHANCE_BUTTON,
                            TemplatePool::POPUP_NOTICE,
                            TemplatePool::POPUP_GET_ITEM,
                            TemplatePool::POPUP_TUTORIAL}) {
    SCOPED_TRACE(field);
    const engine::Node* templ = TemplatePool::Instance().Get(field);
    engine::Node* canvas = app::KestoPopup::PopupCanvas();
    ASSERT_NE(templ, nullptr);
    ASSERT_NE(canvas, nullptr);
    engine::Node* popup = engine::Instantiate(*templ, canvas);
    session.Runner().Frames(2);
    // A popup may have closed itself by now (out of its moment), or taken the game to another
    // scene with a popup layer of its own: it is looked for, not kept.
    engine::Node* layer = app::KestoPopup::PopupCanvas();
    if (!layer) continue;
    bool open = false;
    for (const auto& child : layer->Children()) open |= child.get() == popup;
    if (!open || popup->IsDestroyed()) continue;
    ++looked;
    std::vector<std::string> found;
    EnglishLabels(*popup, found);
    for (std::string& f : found) english.push_back(std::string(field) + " " + f);
    popup->Destroy();
    session.Runner().Frames(1);
  }
  EXPECT_GE(looked, 15) << "popups looked at (the others closed themselves out of their moment)";
  std::string all;
  for (const std::string& e : english) all += "\n  " + e;
  EXPECT_TRUE(english.empty()) << "English on a Korean screen:" << all;
}

}  // namespace
