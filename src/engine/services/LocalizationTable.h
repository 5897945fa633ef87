// The localized texts of every term by language, and the lookup with its fallbacks.
// Read from JSON of the form
//   {"languages": ["English", "Korean"],
//    "terms": {"Score_X": {"English": "Score", "Korean": "점수"}}}
// where "languages" (optional) gives the enabled languages in order; without it they are
// the languages met in the terms, in order of first appearance.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Localized texts by term and language.
class LocalizationTable {
 public:
  /// Parses the JSON form above; none (with `error` set) if it is not of that form.
  static std::optional<LocalizationTable> FromJson(const nlohmann::ordered_json& doc,
                                                   std::string* error = nullptr);

  /// Enables a language (appended to the order if new).
  void AddLanguage(const std::string& language);
  /// Sets a term's text in a language, enabling the language if new.
  void SetText(const std::string& term, const std::string& language, const std::string& text);

  /// The term's text in `language`, else in the first language, else the term itself.
  /// An empty text counts as missing.
  std::string Text(const std::string& term, const std::string& language) const;
  /// Whether the language is enabled.
  bool HasLanguage(const std::string& language) const;
  /// Enabled languages in order.
  const std::vector<std::string>& Languages() const { return languages_; }

 private:
  const std::string* Find(const std::string& term, const std::string& language) const;

  std::vector<std::string> languages_;
  std::map<std::string, std::map<std::string, std::string>> terms_;
};

}  // namespace engine
