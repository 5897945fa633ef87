/*
 * Loads the language tables once at construction, picks the current language from them, and lets
 * it be switched later. A switch updates the current language, then the choice file, then tells
 * the subscribers. The next start reads that choice file back.
 */
#include "engine/services/FileLocalization.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/json/JsonParse.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

LocalizationTable LoadTable(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    log::Error("Localization: cannot open " + file.string());
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  // Both stages report into the same `error`, so whichever fails, control falls through to the one
  // log line below.
  if (const auto doc = engine::ParseJson<nlohmann::ordered_json>(text.str(), &error))
    if (auto table = LocalizationTable::FromJson(*doc, &error)) return std::move(*table);
  log::Error("Localization: " + file.string() + ": " + error);
  return {};
}

// Only the first line counts; a missing file gives an empty string, without a log entry.
std::string ReadChoice(const std::filesystem::path& file) {
  if (file.empty()) return "";
  std::ifstream in(file);
  std::string language;
  std::getline(in, language);
  return language;
}

}  // namespace

FileLocalization::FileLocalization(const std::filesystem::path& tableFile,
                                   std::string deviceLanguage, std::filesystem::path choiceFile)
    : table_(LoadTable(tableFile)),
      deviceLanguage_(std::move(deviceLanguage)),
      choiceFile_(std::move(choiceFile)) {
  // Order is priority: the remembered choice beats the device language. The members are read
  // because the parameters have been moved from.
  for (const std::string& candidate : {ReadChoice(choiceFile_), deviceLanguage_}) {
    if (table_.HasLanguage(candidate)) {
      current_ = candidate;
      return;
    }
  }
  if (!table_.Languages().empty()) current_ = table_.Languages().front();
}

bool FileLocalization::SetCurrentLanguage(const std::string& language) {
  if (!table_.HasLanguage(language)) return false;
  const bool changed = language != current_;
  // Set before the event is raised, so a subscriber that asks for a text already gets the new
  // language. The choice is written even when unchanged.
  current_ = language;
  if (!choiceFile_.empty()) {
    std::error_code ec;
    if (choiceFile_.has_parent_path())
      std::filesystem::create_directories(choiceFile_.parent_path(), ec);
    std::ofstream out(choiceFile_, std::ios::trunc);
    out << language << '\n';
    if (!out) log::Error("Localization: cannot remember the language in " + choiceFile_.string());
  }
  if (changed) languageChanged_.Raise(current_);
  return true;
}

}  // namespace engine
