// Texts in the player's language. Localized() reads a term of the world's localization in
// its current language ({0}, {1}, … replaced by the arguments given), and a TermText on a
// label keeps that label showing its term: it writes the text when it is enabled and again
// whenever the current language has changed, so a switch of language changes every label on
// screen at once, without a restart. A term the table lacks shows the label's own text (or,
// without one, the term itself).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace app {

/// The term's text in the current language; {0}, {1}, … replaced by args in order.
std::string Localized(const std::string& term, const std::vector<std::string>& args = {});
/// The current language of the current world ("" when it has no localization).
std::string CurrentLanguage();
/// Every "{i}" of text replaced by args[i].
std::string FillPlaceholders(std::string text, const std::vector<std::string>& args);

/// Keeps the Text of its node showing a term in the current language.
class TermText : public engine::Cloneable<TermText, engine::Behaviour> {
 public:
  std::string term;               ///< the term shown
  std::vector<std::string> args;  ///< what its {0}, {1}, … read

  /// Shows another term (and its arguments) from now on.
  void Set(std::string newTerm, std::vector<std::string> newArgs = {});
  /// Writes the text now.
  void Refresh();
  /// The language the text was last written in.
  const std::string& Language() const { return language_; }

  const char* TypeName() const override { return "TermText"; }
  void OnEnable() override { Refresh(); }
  void Update() override;

 private:
  std::string language_;
  bool written_ = false;
  bool authored_ = false;
  std::string fallback_;  ///< the label's text before the first write
};

}  // namespace app
