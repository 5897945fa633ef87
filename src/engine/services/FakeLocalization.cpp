/*
 * Keeps the current language in step with an in-memory table.
 */
#include "engine/services/FakeLocalization.h"

namespace engine {

bool FakeLocalization::SetCurrentLanguage(const std::string& language) {
  if (!table_.HasLanguage(language)) return false;
  // Compared before the assignment; choosing the current language again succeeds without an event.
  const bool changed = language != current_;
  current_ = language;
  if (changed) languageChanged_.Raise(current_);
  return true;
}

void FakeLocalization::SetText(const std::string& term, const std::string& language,
                               const std::string& text) {
  table_.SetText(term, language, text);
  // The first language becomes current silently, without raising languageChanged_.
  if (current_.empty()) current_ = language;
}

void FakeLocalization::AddLanguage(const std::string& language) {
  table_.AddLanguage(language);
  if (current_.empty()) current_ = language;
}

}  // namespace engine
