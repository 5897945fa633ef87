// Reads the user's language and country from the POSIX locale variables, the way the
// desktop build learns what a phone would report as its system language and locale.
#pragma once

#include <string>

namespace engine {

/// The locale variables, as read from the environment (empty when unset).
struct LocaleEnvironment {
  std::string language;    ///< LANGUAGE: a GNU priority list such as "ko:en"
  std::string lcAll;       ///< LC_ALL
  std::string lcMessages;  ///< LC_MESSAGES
  std::string lang;        ///< LANG
};

/// What the locale says.
struct DesktopLocale {
  std::string systemLanguage;     ///< English name of the language ("Korean")
  std::string localeCountryCode;  ///< upper-case country code ("KR")
};

/// Reads the current process's locale variables.
LocaleEnvironment ReadLocaleEnvironment();

/// Language: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (the first one
/// set and not "C"/"POSIX"); English when none is. Country: the first of LC_ALL, LANG,
/// LC_MESSAGES and the LANGUAGE entries that names one; "US" when none does. A language
/// code without an English name here reads as "Unknown".
DesktopLocale ParseLocale(const LocaleEnvironment& env);

}  // namespace engine
