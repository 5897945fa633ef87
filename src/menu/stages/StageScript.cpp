/*
 * Builds the menu's grid of stage buttons and keeps those near the visible rows active. Start
 * looks up the handles left unset, then LoadScenes makes the buttons, picks each look from the
 * scores and scrolls to the stage to play next. After that Cull runs from Update and when the
 * scroll view reports a move. Cull takes content child i as stage i + 1, so the buttons must stay
 * the content's children in stage order.
 */
#include "menu/stages/StageScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Indicator.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"

namespace menu {
namespace {

using app::SpritePool;
using profile::GameData;

void Show(engine::Node* button, const char* child, bool shown) {
  if (engine::Node* n = button->Find(child)) n->SetActive(shown);
}

}  // namespace

// The choice travels to the next scene in NowStage, so it is stored before the fade begins. No
// lock is checked here: LoadScenes simply binds no action to a locked button.
void StageScript::PlayStage(int stage) {
  engine::log::Info("Stage select: stage " + std::to_string(stage));
  GameData::Instance().NowStage = stage;
  app::Indicator::Instance().FadeScene("Game", 0, 0, 1, 0.5f);
}

// With five columns, maxStage 13 means 12 buttons and (12 + 4) / 5 = 3 rows. A short grid still
// gets the canvas height less BARS.
float StageScript::ContentHeight(int maxStage, float canvasHeight) {
  // Every row that holds a button (the last one may be short of five).
  const int rows = (std::max(maxStage - 1, 0) + COLUMNS - 1) / COLUMNS;
  return std::max(static_cast<float>(rows) * CELL, canvasHeight - BARS);
}

engine::ScrollView* StageScript::Scroll() const {
  engine::Node* c = content.Get();
  return c && c->Parent() ? c->Parent()->GetComponent<engine::ScrollView>() : nullptr;
}

float StageScript::CanvasHeight() const {
  if (engine::RectLayout* c = canvas.Get()) return c->size.y;
  return GetWorld()->GetCamera().screenSize.y;
}

void StageScript::Start() {
  GameData& gd = GameData::Instance();
  if (gd.MaxStage == 1) {
    // The stage files have not been counted: the start-up has not run.
    app::Indicator::Instance().FadeScene("Splash", 0, 0, 1, 0.5f);
    return;
  }
  engine::Node* self = GetNode();
  engine::Node* parent = self->Parent();
  if (!canvas && parent) canvas.Reset(parent->GetComponent<engine::RectLayout>());
  if (!background && parent)
    if (engine::Node* bg = parent->Find("Image_Background"))
      background.Reset(bg->GetComponent<engine::Image>());
  if (!stages) stages.Reset(self->GetComponent<engine::RectLayout>());
  if (!content)
    if (engine::Node* first = self->Child(0)) content.Reset(first->Child(0));
  if (engine::Image* bg = background.Get()) {
    bg->size = {canvas ? canvas->size.x : bg->size.x, CanvasHeight()};
  }
  LoadScenes();
}

void StageScript::LoadScenes() {
  engine::Node* parent = content.Get();
  engine::ScrollView* scroll = Scroll();
  const engine::Node* templ = app::TemplatePool::Instance().Get(app::TemplatePool::STAGE_BUTTON);
  if (!parent || !templ) return;
  GameData& gd = GameData::Instance();
  const engine::Vec2 at = scroll ? scroll->ContentPosition() : engine::Vec2{};
  float a = at.y;
  const std::vector<int> score = gd.StageScores(gd.MaxStage + 1);
  // The last button looks one stage ahead and asks for MaxStage, hence the longer list fetched
  // above.
  auto scoreOf = [&](int n) { return n >= 1 && n <= gd.MaxStage ? score[n] : 0; };

  for (int n = 1; n < gd.MaxStage; ++n) {
    // With five columns, stage 7 gives remainder 1 and quotient 1: second column, second row.
    const float x = static_cast<float>((n - 1) % COLUMNS) * CELL - 300;
    const float y = -static_cast<float>((n - 1) / COLUMNS) * CELL;
    engine::Node* b = engine::Instantiate(*templ, parent);
    b->SetName("Stage_" + std::to_string(n));
    b->SetLocalPosition(engine::Vec3{x, y, 0});
    if (auto* label = b->GetComponentInChildren<engine::Text>(true))
      label->text = std::to_string(n);
    engine::Node* face = b->Find("Image_Button");
    engine::Button* button = face ? face->GetComponent<engine::Button>() : nullptr;
    engine::Image* image = face ? face->GetComponent<engine::Image>() : nullptr;
    const bool prize = n % 10 == 0;
    const int s = scoreOf(n);
    const bool previousScored = n == 1 || scoreOf(n - 1) > 0;
    bool plays = true;

    // Scores 3, 2, 0, 0 make stage 3 the next to play and lock stage 4, whose predecessor has no
    // star. Stage 1 cannot be locked.
    if (s == 0 && !previousScored) {  // locked
      plays = false;
      if (button) button->interactable = false;
      Show(b, "Text_Stage", false);
      Show(b, "Image_Lock", !prize);
      Show(b, "Image_Clear", false);
      if (image) image->sprite = SpritePool::Get(SpritePool::STAGE_OFF);
      if (prize) Show(b, "Image_Prize", true);
    } else if (s == 0 && scoreOf(n + 1) == 0) {  // the next stage to play
      if (image) image->sprite = SpritePool::Get(SpritePool::STAGE_NOW);
      if (engine::Button* recent = btnRecentStage.Get()) {
        recent->GetNode()->SetActive(true);
        // Scores with gaps can bring several stages here; clearing first leaves the shortcut with
        // the last of them.
        recent->ClearClicks();
        recent->Bind("RecentStage", [n] { PlayStage(n); });
      }
      if (engine::Text* t = txtRecentStage.Get()) t->text = std::to_string(n);
      // Rows lie at negative y, so the content moves up by the opposite amount: stage 12, in the
      // third row, gives 2 * CELL.
      a = -y;
      if (prize) {
        if (button) button->interactable = true;
        Show(b, "Image_Prize", true);
        Show(b, "Text_Stage", false);
        Show(b, "Image_Lock", false);
        Show(b, "Image_Clear", false);
      }
    } else if (s >= 1) {  // cleared
      if (engine::Node* clear = b->Find("Image_Clear")) {
        clear->SetActive(true);
        if (auto* stars = clear->GetComponent<engine::Image>())
          stars->sprite = SpritePool::Get(s == 1   ? SpritePool::STAGE_1
                                          : s == 2 ? SpritePool::STAGE_2
                                                   : SpritePool::STAGE_3);
      }
      // Once the last stage is cleared, no later one can set the target, so the view goes to the
      // last row.
      if (n == gd.MaxStage - 1) a = -y;
    }
    // Otherwise playable, not cleared, while the stage after it has a score: as it is.
    if (plays && button) button->Bind("SelectStage", [n] { PlayStage(n); });
  }

  lastYLevel = -1;
  if (scroll) {
    scroll->contentSize = {scroll->contentSize.x, ContentHeight(gd.MaxStage, CanvasHeight())};
    scroll->SetContentPosition({at.x, a - SCROLL_TO});
    // Culled as the content moves, in the same frame.
    engine::Handle<StageScript> self(this);
    // The callback holds a handle, so it does nothing if the script is gone when the view moves.
    scroll->onMoved = [self] {
      if (StageScript* s = self.Get()) s->Cull(false);
    };
  }
  // The first pass visits every button, since the partial one would leave rows far from the view
  // as they were created.
  Cull(true);
}

void StageScript::Update() {
  if (engine::Image* bg = background.Get(); bg && bg->size.y != CanvasHeight())
    bg->size = {canvas ? canvas->size.x : bg->size.x, CanvasHeight()};
  Cull(false);
}

void StageScript::Cull(bool everyButton) {
  engine::Node* c = content.Get();
  engine::ScrollView* scroll = Scroll();
  if (!c || !scroll) return;
  const int level = static_cast<int>(std::trunc(scroll->ContentPosition().y)) / 150;
  // Moves within one 150-unit row end here, which keeps the call from Update cheap.
  if (!everyButton && static_cast<float>(level) == lastYLevel) return;
  const int rows = (static_cast<int>(std::trunc(CanvasHeight())) - 287) / 150;
  const int count = static_cast<int>(c->ChildCount());
  // At canvas height 1280, rows is (1280 - 287) / 150 = 6; level 2 then keeps children 10 to 49
  // active, stages 11 to 50.
  const int first = 5 * level, last = 5 * level + 5 * rows + 10;  // the active band
  // Switches buttons off as well as on, and clamps the range because windows near either end reach
  // past the children.
  auto visit = [&](int from, int to) {
    for (int i = std::max(from, 0); i < std::min(to, count); ++i)
      c->Child(static_cast<size_t>(i))->SetActive(i >= first && i < last);
  };
  if (everyButton) {
    visit(0, count);
  } else {
    // The buttons around the view, and those around where it was: a fast glide that skips
    // rows leaves nothing active behind it.
    visit(5 * level - 20, 5 * level - 20 + 5 * rows + 40);
    if (lastYLevel >= 0) {
      const int was = static_cast<int>(lastYLevel);
      visit(5 * was - 20, 5 * was - 20 + 5 * rows + 40);
    }
  }
  lastYLevel = static_cast<float>(level);
}

}  // namespace menu
