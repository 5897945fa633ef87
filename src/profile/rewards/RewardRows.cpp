/*
 * Collects the parts of list rows from a layout once and then writes values into them. TakeRows
 * finds the scroll content and fills one RewardRow of handles per child; the Show methods later
 * write through those handles. A part the layout lacks leaves an empty handle, and each write
 * tests its handle first, so a row with fewer parts still shows the rest.
 */
#include "profile/rewards/RewardRows.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/GaugeScript.h"

namespace profile::rewards {
namespace {

// With a null parent the name is looked up from the row itself. A missing parent, node or
// component all end in an empty handle.
template <class T>
engine::Handle<T> Under(engine::Node& row, const char* parent, const char* name) {
  engine::Node* p = parent ? row.Find(parent) : &row;
  engine::Node* n = p ? p->Find(name) : nullptr;
  return engine::Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

}  // namespace

std::string Term(const std::string& term, const std::string& value) {
  std::string text = game::LocalizedText(term);
  // Only the first "{0}" is replaced; a text without one is returned unchanged.
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

engine::ScrollView* ScrollOf(engine::Node& list) {
  if (auto* own = list.GetComponent<engine::ScrollView>()) return own;
  std::vector<engine::ScrollView*> found;
  list.GetComponentsInChildren<engine::ScrollView>(found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<RewardRow> TakeRows(engine::Node& list, size_t count) {
  std::vector<RewardRow> rows;
  engine::Node* content = FindDeep(list, "Content");
  if (!content) return rows;
  // Never more rows than the content has children: asking for 6 where there are 4 gives 4, so
  // callers must go by the size of the result.
  const size_t n = std::min(count, content->Children().size());
  for (size_t i = 0; i < n; ++i) {
    engine::Node& row = *content->Children()[i];
    RewardRow r;
    r.node.Reset(&row);
    // The title's text sits one level deeper than the node named for it, so that node is found
    // first and searched in turn.
    if (engine::Node* title = row.Find("Text_Title"))
      r.title = Under<engine::Text>(*title, nullptr, "Text");
    r.gauge = Under<engine::Image>(row, "Area_Progress", "Image_Gauge");
    r.progress = Under<engine::Text>(row, "Area_Progress", "Text_Progress");
    r.prize = Under<engine::Image>(row, "Area_Prize", "Image_Prize");
    r.count = Under<engine::Text>(row, "Area_Prize", "Text_Count");
    r.claim = Under<engine::Button>(row, nullptr, "Button_Claim");
    if (engine::Node* claim = row.Find("Button_Claim"))
      r.claimLabel = Under<engine::Text>(*claim, nullptr, "Text_Claim");
    rows.push_back(std::move(r));
  }
  return rows;
}

void RewardRow::Show(const std::string& titleText, float fill, const std::string& progressText) {
  if (engine::Text* t = title.Get()) t->text = titleText;
  // Held to 0..1, so progress past its target, such as 1.3, draws a full gauge.
  if (engine::Image* g = gauge.Get()) g->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  if (engine::Text* t = progress.Get()) t->text = progressText;
}

void RewardRow::ShowPrize(const std::string& sprite, const std::string& amount) {
  if (engine::Image* p = prize.Get()) {
    p->sprite = sprite;
    p->GetNode()->SetActive(true);
  }
  if (engine::Text* t = count.Get()) {
    t->text = amount;
    t->GetNode()->SetActive(true);
  }
}

void RewardRow::ShowClaim(bool pressable, const std::string& label) {
  ShowPressable(claim.Get(), pressable);
  if (engine::Text* t = claimLabel.Get()) t->text = label;
}

void ShowPressable(engine::Button* button, bool pressable) {
  if (!button) return;
  button->interactable = pressable;
  // Only the alpha changes; the tint from the layout stays.
  if (auto* face = button->GetNode()->GetComponent<engine::Image>())
    face->color.a = pressable ? 1.0f : kFadedButton;
}

}  // namespace profile::rewards
