// The menu's and the settings' popups on the real scenes, with the game's own term table:
// the help pages snapping to the nearer page once the finger is up (with only the current
// page and its neighbours active, and the page buttons stopping at the ends), the terms
// closing only once both are agreed to, in either order, the pause popup showing its stage
// and stopping the game's time (and giving back the speed it had), the language popup
// switching every text on screen at once and the profile keeping the choice, and the
// stored language taken up at start, and the colour-blind palette's toggle: the profile key,
// its icon and label, and a stage's field repainted at once.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppWorld.h"
#include "app/KestoPopup.h"
#include "app/MenuScript.h"
#include "app/SpritePool.h"
#include "app/TermText.h"
#include "engine/anim/Animator.h"
#include "engine/services/FakeLocalization.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "menu/SettingsPopups.h"

namespace app {
namespace {

using testing::AppWorld;

// The game's term table in the fake localization (English first, as the table lists them).
void LoadTerms(engine::FakeLocalization& text) {
  std::ifstream in(std::string(VOLLEY_SOURCE_DIR) + "/assets/Localization/terms.json");
  ASSERT_TRUE(in);
  const nlohmann::json table = nlohmann::json::parse(in);
  for (const auto& language : table["languages"]) text.AddLanguage(language.get<std::string>());
  for (const auto& [term, texts] : table["terms"].items())
    for (const auto& [language, t] : texts.items())
      text.SetText(term, language, t.get<std::string>());
}

class SettingsPopupsTest : public ::testing::Test {
 protected:
  SettingsPopupsTest() {
    LoadTerms(*a.fakes.localization);
    a.store.SetString("DAILY_BONUS_DAY", "9000000000000000000");
    a.store.SetString("DAILY_GIFT_DAY", "9000000000000000000");
  }
  void Open(const std::string& scene, int stage = 0) {
    a.gd().NowStage = stage;
    a.Open(scene);
    a.Frames(15);
  }
  template <class T>
  T* Top() {
    return dynamic_cast<T*>(KestoPopup::Top());
  }
  std::string Text(const std::string& path) {
    engine::Node* n = a.Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  AppWorld a{12};
};

TEST(HelpPageTest, ThePageChangesAtTheMidpoint) {
  const struct {
    float x;
    int page;
  } cases[] = {{0, 0}, {-299, 0}, {-300, 1}, {-600, 1}, {-899, 1}, {-901, 2}, {-1800, 3}, {40, 0}};
  for (const auto& c : cases) EXPECT_EQ(menu::HelpPopup::PageAt(c.x), c.page) << c.x;
}

TEST_F(SettingsPopupsTest, HelpSnapsToTheNearerPageOnceTheFingerIsUp) {
  Open("Menu");
  MenuScript::CallHelpPopup();
  a.Frames(2);
  auto* help = Top<menu::HelpPopup>();
  ASSERT_NE(help, nullptr);
  engine::ScrollView* view = help->scrollRect.Get();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(help->PageCount(), 4);
  engine::Node* content = view->GetNode()->Find("Content");
  auto active = [&] {
    std::vector<bool> on;
    for (size_t i = 0; i < content->ChildCount(); ++i)
      on.push_back(content->Child(i)->ActiveSelf());
    return on;
  };
  EXPECT_EQ(help->lastXpos, 0) << "it opens on the first page";
  EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false}));

  struct Case {
    float releasedAt;
    int page;
    float restsAt;
    std::vector<bool> shown;
  } cases[] = {{-899, 1, -600, {true, true, true, false}},
               {-901, 2, -1200, {false, true, true, true}},
               {-350, 1, -600, {true, true, true, false}},
               {-250, 0, 0, {true, true, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releasedAt);
    view->SetContentPosition({c.releasedAt, 0});
    a.Frames(1);
    EXPECT_EQ(help->lastXpos, c.page);
    a.Frames(180);
    EXPECT_NEAR(view->ContentPosition().x, c.restsAt, 1.0f);
    EXPECT_EQ(active(), c.shown);
  }

  // While the finger is down nothing snaps.
  view->SetContentPosition({-899, 0});
  a.runner.PressScene({0, -600});
  a.Frames(30);
  EXPECT_FLOAT_EQ(view->ContentPosition().x, -899);
  a.runner.Release();
  a.Frames(180);
  EXPECT_NEAR(view->ContentPosition().x, -600, 1.0f);

  // The page buttons: one page on, one back; none past either end.
  help->ScrollToNext();
  a.Frames(180);
  EXPECT_EQ(help->lastXpos, 2);
  help->ScrollToNext();
  a.Frames(180);
  ASSERT_EQ(help->lastXpos, 3);
  help->ScrollToNext();  // the last page
  a.Frames(1);
  EXPECT_EQ(help->lastXpos, 3);
  EXPECT_NEAR(view->ContentPosition().x, -1800, 1.0f);
  for (int i = 0; i < 3; ++i) {
    help->ScrollToPrev();
    a.Frames(180);
  }
  EXPECT_EQ(help->lastXpos, 0);
  help->ScrollToPrev();  // the first page
  a.Frames(1);
  EXPECT_NEAR(view->ContentPosition().x, 0, 1.0f);
}

TEST_F(SettingsPopupsTest, TheTermsCloseOnlyOnceBothAreAgreedTo) {
  const std::vector<std::vector<int>> orders = {{1, 2}, {2, 1}, {1, 1, 2}, {2, 2, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    a.store.SetInt("IS_TERM_ACCEPT", 0);
    Open("Menu");
    MenuScript::CallTermPopup();
    a.Frames(2);
    ASSERT_NE(Top<menu::TermPopup>(), nullptr);
    a.Back();  // the back key does nothing to it
    EXPECT_NE(Top<menu::TermPopup>(), nullptr);
    for (size_t i = 0; i < order.size(); ++i) {
      EXPECT_NE(Top<menu::TermPopup>(), nullptr) << "closed before both were agreed to";
      a.Tap("Button_Agree" + std::to_string(order[i]));
      a.Frames(1);
      if (i + 1 < order.size()) {
        EXPECT_TRUE(a.Active("Image_Check" + std::to_string(order[i])));
        EXPECT_EQ(a.store.GetInt("IS_TERM_ACCEPT"), 0);
      }
    }
    EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
    EXPECT_EQ(a.store.GetInt("IS_TERM_ACCEPT"), 1);
  }
}

TEST_F(SettingsPopupsTest, ThePauseShowsItsStageStopsTimeAndGivesBackTheSpeed) {
  Open("Game", 12);
  while (KestoPopup::GetPopupCount() > 0) a.Back();  // the start bonus offer
  a.Frames(15);
  a.world.SetTimeScale(2);
  MenuScript::CallPausePopup();
  a.Frames(2);
  ASSERT_NE(Top<menu::PausePopup>(), nullptr);
  EXPECT_EQ(a.world.TimeScale(), 0);
  EXPECT_EQ(Text("PausePopup/Area_Pause/Area_Stage/Text_Stage"), "Stage 12");
  a.fakes.localization->SetCurrentLanguage("Korean");
  a.Frames(1);
  EXPECT_EQ(Text("PausePopup/Area_Pause/Area_Stage/Text_Stage"), "스테이지 12");
  a.Frames(60);
  EXPECT_EQ(a.world.TimeScale(), 0) << "the game's time stands still under it";
  a.Tap("PausePopup/Area_Pause/Button_Close");
  a.PopupFrames();
  EXPECT_EQ(KestoPopup::GetPopupCount(), 0);
  EXPECT_EQ(a.world.TimeScale(), 2) << "the speed it had";
  EXPECT_EQ(KestoPopup::LastTimeScale(), 1);
}

TEST_F(SettingsPopupsTest, TheLanguageChangesEveryTextOnScreenAtOnceAndIsKept) {
  Open("Menu");
  EXPECT_EQ(Text("Button_Option/Text"), "Options");
  MenuScript::CallOptionPopup();
  a.Frames(2);
  EXPECT_EQ(Text("OptionPopup/Panel/Text_Title"), "Options");
  MenuScript::CallLanguagePopup();
  a.Frames(2);
  auto* popup = Top<menu::LanguagePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text("Button_Korean/Text"), "한국어");
  EXPECT_EQ(Text("Button_English/Text"), "English");
  auto look = [&](const char* button) {
    return a.Find(button)->GetComponent<engine::Animator>()->Controller();
  };
  EXPECT_EQ(look("Button_English"), popup->selectAni);
  EXPECT_EQ(look("Button_Korean"), popup->defaultAni);

  a.Tap("Button_Korean");
  EXPECT_EQ(a.fakes.localization->CurrentLanguage(), "Korean");
  EXPECT_EQ(a.store.GetString("LANGUAGE"), "Korean");
  EXPECT_EQ(look("Button_Korean"), popup->selectAni);
  EXPECT_EQ(look("Button_English"), popup->defaultAni);
  a.Frames(1);
  // Every visible text in one frame: the menu's and the popup's.
  EXPECT_EQ(Text("Button_Option/Text"), "설정");
  EXPECT_EQ(Text("LanguagePopup/Panel/Text_Title"), "언어");
  EXPECT_EQ(Text("LanguagePopup/Panel/Button_Close/Text"), "닫기");
  std::vector<TermText*> terms;
  a.world.SceneRoot().GetComponentsInChildren<TermText>(terms);
  EXPECT_GT(terms.size(), 3u);
  for (TermText* t : terms) EXPECT_EQ(t->Language(), "Korean") << t->term;
  // The popup below shows the new language once it is shown again.
  popup->OnClickClose();
  a.PopupFrames();
  EXPECT_EQ(Text("OptionPopup/Panel/Text_Title"), "설정");
  EXPECT_EQ(Text("OptionPopup/Panel/Button_Language/Text"), "언어");

  // A profile with a language starts in it; one the game does not offer changes nothing.
  a.fakes.localization->SetCurrentLanguage("English");
  a.gd().ApplyLanguage();
  EXPECT_EQ(a.fakes.localization->CurrentLanguage(), "Korean");
  a.gd().SetLanguage("Klingon");
  a.gd().ApplyLanguage();
  EXPECT_EQ(a.fakes.localization->CurrentLanguage(), "Korean");
  // A scene built in that language shows it from its first frames.
  a.Open("Menu");
  a.Frames(2);
  EXPECT_EQ(Text("Button_Option/Text"), "설정");
  EXPECT_EQ(Text("Button_RecentStage/Text_Play"), "플레이");
}

TEST_F(SettingsPopupsTest, TheColourBlindToggleTurnsThePaletteOverWithItsIconAndLabel) {
  Open("Game", 9);  // past the tutorial: the stage opens with no card
  ASSERT_TRUE(a.RunUntil([&] { return a.Find("Button_Pause") != nullptr; }, 120));
  a.Frames(60);
  auto* blocks = game::BlockManager::instance();
  ASSERT_NE(blocks, nullptr);
  auto colour = [](game::BlockScript* b) { return b->blockImage.Get()->color; };
  auto inPalette = [](engine::Color c, const std::map<game::BlockColorIndex, engine::Color>& p) {
    for (const auto& [step, each] : p)
      if (each == c) return true;
    return false;
  };
  // The blocks painted by their life, each with its step's pips (hidden while off).
  std::vector<game::BlockScript*> painted;
  for (int i = 0; i < blocks->ChildCount(); ++i)
    if (game::BlockScript* b = blocks->GetChildScript(i))
      if (game::IsLifeColouredType(b->blockType) && b->blockImage.Get() &&
          b->GetNode()->Find(game::kStepNode)) {
        EXPECT_TRUE(inPalette(colour(b), game::BlockManager::BlockColors()));
        painted.push_back(b);
      }
  ASSERT_FALSE(painted.empty());
  auto pips = [&] {
    int shown = 0;
    for (game::BlockScript* b : painted) shown += b->GetNode()->Find(game::kStepNode)->ActiveSelf();
    return shown;
  };
  EXPECT_EQ(pips(), 0);

  MenuScript::CallOptionPopup();
  a.Frames(20);
  ASSERT_NE(Top<menu::OptionPopup>(), nullptr);
  auto* icon = a.Find("Button_ColorBlind/Image_Icon")->GetComponent<engine::Image>();
  EXPECT_EQ(icon->sprite, SpritePool::COLORBLIND_OFF);
  EXPECT_EQ(Text("Button_ColorBlind/Text"), "Colour-blind: off");
  EXPECT_FALSE(blocks->colourBlind);

  struct Step {
    bool on;
    const char* sprite;
    const char* label;
  };
  for (const Step& step : {Step{true, SpritePool::COLORBLIND_ON, "Colour-blind: on"},
                           Step{false, SpritePool::COLORBLIND_OFF, "Colour-blind: off"}}) {
    a.Tap("Button_ColorBlind");
    EXPECT_EQ(a.store.GetInt("IsColorBlindOn", -1), step.on ? 1 : 0);
    EXPECT_EQ(blocks->colourBlind, step.on);
    EXPECT_EQ(icon->sprite, step.sprite);
    EXPECT_EQ(Text("Button_ColorBlind/Text"), step.label);
    EXPECT_EQ(pips(), step.on ? static_cast<int>(painted.size()) : 0) << "repainted at once";
    for (game::BlockScript* b : painted)
      EXPECT_TRUE(inPalette(colour(b), step.on ? game::BlockManager::ColourBlindColors()
                                               : game::BlockManager::BlockColors()));
    a.Frames(20);
  }

  // The label follows the language too, and the setting set elsewhere.
  a.gd().SetIsColorBlindOn(true);
  EXPECT_EQ(icon->sprite, SpritePool::COLORBLIND_ON);
  a.fakes.localization->SetCurrentLanguage("Korean");
  a.Frames(2);
  EXPECT_EQ(Text("Button_ColorBlind/Text"), "색약 모드: 켬");
}

}  // namespace
}  // namespace app
