// Localization for tests: in-memory tables the test fills, with the same lookup and
// fallbacks as the desktop package.
#pragma once

#include "engine/services/ILocalization.h"
#include "engine/services/LocalizationTable.h"

namespace engine {

/// Localization whose tables and device language the test sets.
class FakeLocalization : public ILocalization {
 public:
  std::string Text(const std::string& term) const override { return table_.Text(term, current_); }
  std::string CurrentLanguage() const override { return current_; }
  std::string DeviceLanguage() const override { return deviceLanguage_; }
  std::vector<std::string> EnabledLanguages() const override { return table_.Languages(); }
  bool SetCurrentLanguage(const std::string& language) override;

  // Scripting.
  /// Sets a term's text, enabling its language; the first language enabled becomes current.
  void SetText(const std::string& term, const std::string& language, const std::string& text);
  /// Enables a language without texts.
  void AddLanguage(const std::string& language);
  /// Sets the device's language.
  void SetDeviceLanguage(std::string language) { deviceLanguage_ = std::move(language); }

 private:
  LocalizationTable table_;
  std::string current_;
  std::string deviceLanguage_ = "English";
};

}  // namespace engine
