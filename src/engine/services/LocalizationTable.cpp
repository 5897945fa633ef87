/*
 * Holds texts by term and then by language, next to an ordered list of enabled languages whose
 * first entry is the fallback for lookups. Parsing fills a table through the same setters that
 * callers use, and storing a text enables its language, so the list covers every language that has
 * a text.
 */
#include "engine/services/LocalizationTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

std::optional<LocalizationTable> LocalizationTable::FromJson(const nlohmann::ordered_json& doc,
                                                             std::string* error) {
  auto fail = [error](const char* why) -> std::optional<LocalizationTable> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("not a JSON object");
  const auto terms = doc.find("terms");
  if (terms == doc.end() || !terms->is_object()) return fail("no \"terms\" object");

  LocalizationTable table;
  if (const auto langs = doc.find("languages"); langs != doc.end()) {
    if (!langs->is_array()) return fail("\"languages\" is not a list");
    for (const auto& l : *langs)
      if (l.is_string()) table.AddLanguage(l.get<std::string>());
  }
  // Taken before the terms are read, because storing a text adds to the list. With English and
  // Korean listed, a French text is dropped; with an absent or empty list, each language met is
  // enabled.
  const bool listed = !table.languages_.empty();
  for (const auto& [term, texts] : terms->items()) {
    if (!texts.is_object()) continue;  // a bad entry costs only that term
    for (const auto& [language, text] : texts.items()) {
      if (!text.is_string()) continue;
      if (listed && !table.HasLanguage(language)) continue;  // not an enabled language
      table.SetText(term, language, text.get<std::string>());
    }
  }
  return table;
}

void LocalizationTable::AddLanguage(const std::string& language) {
  if (!HasLanguage(language)) languages_.push_back(language);
}

void LocalizationTable::SetText(const std::string& term, const std::string& language,
                                const std::string& text) {
  AddLanguage(language);
  terms_[term][language] = text;
}

std::string LocalizationTable::Text(const std::string& term, const std::string& language) const {
  if (const std::string* text = Find(term, language)) return *text;
  if (!languages_.empty())
    if (const std::string* text = Find(term, languages_.front())) return *text;
  return term;
}

bool LocalizationTable::HasLanguage(const std::string& language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

const std::string* LocalizationTable::Find(const std::string& term,
                                           const std::string& language) const {
  const auto t = terms_.find(term);
  if (t == terms_.end()) return nullptr;
  const auto l = t->second.find(language);
  // Returning null for an empty text as well is what sends Text on to the first language. The
  // pointer refers into the map, so it must be used before the entry changes.
  if (l == t->second.end() || l->second.empty()) return nullptr;
  return &l->second;
}

}  // namespace engine
