/*
 * Looks terms up in the world's localization and fills in their arguments, once on request or kept
 * current on a label. Refresh writes the label and notes the language used; Update compares that
 * with the current one and calls Refresh on a difference or while nothing has been written.
 * Without a localization the term itself stands in for its text.
 */
#include "app/TermText.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/services/ILocalization.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

engine::ILocalization* LocalizationOf(engine::World* w) {
  return w ? engine::Platform::Of(*w).localization.get() : nullptr;
}

}  // namespace

std::string FillPlaceholders(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search goes on after the inserted text, so an argument holding its own mark cannot loop
    // forever.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

std::string Localized(const std::string& term, const std::vector<std::string>& args) {
  engine::ILocalization* text = LocalizationOf(engine::World::Current());
  return FillPlaceholders(text ? text->Text(term) : term, args);
}

std::string CurrentLanguage() {
  engine::ILocalization* text = LocalizationOf(engine::World::Current());
  return text ? text->CurrentLanguage() : std::string();
}

void TermText::Set(std::string newTerm, std::vector<std::string> newArgs) {
  term = std::move(newTerm);
  args = std::move(newArgs);
  written_ = false;
  if (GetWorld()) Refresh();
}

void TermText::Refresh() {
  engine::World* w = GetWorld();
  if (!w) return;
  engine::World::Scope scope(*w);
  engine::ILocalization* text = LocalizationOf(w);
  // A label given its term after it joined the scene is written on its next update.
  if (term.empty()) return;
  language_ = text ? text->CurrentLanguage() : std::string();
  // Set only past the empty-term return, so Update keeps trying until a term is given.
  written_ = true;
  auto* label = GetNode()->GetComponent<engine::Text>();
  if (!label) return;
  // Taken once, before the first write; later the label may hold a translation, which must not
  // become the fallback.
  if (!authored_) {
    authored_ = true;
    fallback_ = label->text;
  }
  // A term the table lacks keeps the label's own text, when it has one.
  std::string shown = text ? text->Text(term) : term;
  if (shown == term && !fallback_.empty()) shown = fallback_;
  label->text = FillPlaceholders(shown, args);
}

void TermText::Update() {
  engine::ILocalization* text = LocalizationOf(GetWorld());
  if (!written_ || (text && text->CurrentLanguage() != language_)) Refresh();
}

}  // namespace app
