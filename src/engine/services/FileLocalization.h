// Desktop localization: the tables come from a JSON file (see LocalizationTable), and the
// player's choice of language is remembered in a small text file so it survives a
// restart. At start the current language is the remembered one if it is still enabled,
// else the device language if enabled, else the first enabled language. A missing or
// broken table file is logged and leaves no languages: every term then reads as itself.
#pragma once

#include <filesystem>

#include "engine/services/ILocalization.h"
#include "engine/services/LocalizationTable.h"

namespace engine {

/// Localization read from a tables file.
class FileLocalization : public ILocalization {
 public:
  /// `choiceFile` may be empty: the choice is then not remembered.
  FileLocalization(const std::filesystem::path& tableFile, std::string deviceLanguage,
                   std::filesystem::path choiceFile);

  std::string Text(const std::string& term) const override { return table_.Text(term, current_); }
  std::string CurrentLanguage() const override { return current_; }
  std::string DeviceLanguage() const override { return deviceLanguage_; }
  std::vector<std::string> EnabledLanguages() const override { return table_.Languages(); }
  bool SetCurrentLanguage(const std::string& language) override;

 private:
  LocalizationTable table_;
  std::string deviceLanguage_;
  std::filesystem::path choiceFile_;
  std::string current_;
};

}  // namespace engine
