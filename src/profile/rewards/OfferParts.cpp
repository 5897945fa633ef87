/*
 * Fills in localized texts, either for one term or for a whole tree of labels named after their
 * terms.
 */
#include "profile/rewards/OfferParts.h"

#include "game/ui/GaugeScript.h"

namespace profile::rewards {

std::string TermText(const std::string& term, const std::string& arg) {
  std::string text = game::LocalizedText(term);
  // Only the first "{0}" is replaced; an empty arg simply removes it.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

void ShowTerms(engine::Node& root) {
  constexpr std::string_view prefix = "Term_";
  const std::string& name = root.Name();
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
    if (auto* label = root.GetComponent<engine::Text>()) {
      const std::string term = name.substr(prefix.size());
      const std::string text = game::LocalizedText(term);
      // A result equal to the term is taken to mean that no text exists.
      if (text != term) label->text = text;
    }
  for (const auto& child : root.Children()) ShowTerms(*child);
}

}  // namespace profile::rewards
