// Contract of the localization package: the text of a term in the current language, the
// current and device languages, the enabled languages in their display order, and a
// switch of the current language that every localized text follows. Languages are named
// as the device names them ("English", "Korean").
#pragma once

#include <string>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

/// Localization package.
class ILocalization {
 public:
  virtual ~ILocalization() = default;

  /// The term's text in the current language. A term without text in that language
  /// reads in the first enabled language; an unknown term reads as the term itself, so a
  /// missing translation shows up on screen as its key instead of as a blank.
  virtual std::string Text(const std::string& term) const = 0;
  /// The current language.
  virtual std::string CurrentLanguage() const = 0;
  /// The device's system language (which may not be enabled).
  virtual std::string DeviceLanguage() const = 0;
  /// The enabled languages, in display order.
  virtual std::vector<std::string> EnabledLanguages() const = 0;
  /// Makes an enabled language current; false (and no change) for any other.
  virtual bool SetCurrentLanguage(const std::string& language) = 0;

  /// Raised after the current language changed, so visible texts can refresh.
  ServiceEvent<std::string>& LanguageChanged() { return languageChanged_; }

 protected:
  ServiceEvent<std::string> languageChanged_;
};

}  // namespace engine
