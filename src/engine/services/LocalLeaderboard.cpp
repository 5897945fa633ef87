/*
 * Keeps the best score of each board in a map that is filled from a JSON file at construction and
 * written back whenever a score improves it. A report counts only once the queued part of a
 * successful sign-in has run; until then it is refused. Accepted scores change the map at once,
 * and only the answers to callers go through the main-thread queue. A board's screen is plain text
 * built from the same map.
 */
#include "engine/services/LocalLeaderboard.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/json/JsonParse.h"
#include "engine/log/Log.h"

namespace engine {

LocalLeaderboard::LocalLeaderboard(MainThreadQueue& queue, bool signInSucceeds)
    : LocalLeaderboard(queue, LocalLeaderboardOptions{signInSucceeds, {}, {}}) {}

LocalLeaderboard::LocalLeaderboard(MainThreadQueue& queue, LocalLeaderboardOptions options)
    : poster_(queue), options_(std::move(options)) {
  Load();
}

void LocalLeaderboard::Activate() {
  log::Info("Local leaderboard: active");
}

void LocalLeaderboard::SignIn(std::function<void(bool)> done) {
  const bool ok = options_.signInSucceeds;
  // The flag turns true when the queue runs, just before the caller is told, so a callback that
  // reports a score straight away is accepted. A declined sign-in leaves an earlier successful one
  // in force.
  poster_.Post([this, ok, done] {
    if (ok) signedIn_ = true;
    log::Info(ok ? "Local leaderboard: signed in" : "Local leaderboard: sign-in declined");
    if (done) done(ok);
  });
}

void LocalLeaderboard::ReportScore(const std::string& boardId, std::int64_t value,
                                   std::function<void(bool)> done) {
  // Like the online service, a signed-out report is refused.
  const bool taken = signedIn_;
  if (taken) {
    auto [it, added] = best_.try_emplace(boardId, value);
    // A first report has to count as better by itself: try_emplace has already stored the value,
    // so the comparison alone would be false and the score would not be saved. With a best of 12,
    // a report of 9 changes nothing, while 15 is stored and written.
    const bool better = added || value > it->second;
    if (better) {
      it->second = value;
      Save();
    }
    log::Info("Local leaderboard: " + boardId + " <- " + std::to_string(value) + " (best " +
              std::to_string(it->second) + ")");
  }
  if (done) poster_.Post([done, taken] { done(taken); });
}

std::string LocalLeaderboard::ScreenText(const std::string& boardId) const {
  auto best = BestScore(boardId);
  std::string text = "Volley leaderboard " + boardId + "\n\n";
  text += best ? "Your best: " + std::to_string(*best) + " stages with stars\n"
               : std::string("No score reported yet\n");
  return text;
}

std::filesystem::path LocalLeaderboard::ScreenFile() const {
  if (options_.file.empty()) return {};
  std::filesystem::path page = options_.file;
  // Swaps the extension, so boards.json gives boards.txt in the same directory. The boards share
  // this one page, and opening another board overwrites it.
  page.replace_extension(".txt");
  return page;
}

void LocalLeaderboard::ShowLeaderboard(const std::string& boardId) {
  const std::string text = ScreenText(boardId);
  const std::filesystem::path page = ScreenFile();
  if (page.empty()) {
    log::Info("Local leaderboard: " + text);
    return;
  }
  std::ofstream(page) << text;
  if (options_.launch && options_.launch({"xdg-open", page.string()})) {
    log::Info("Local leaderboard: opened " + page.string());
  } else {
    log::Info("Local leaderboard: the board is in " + page.string());
  }
}

void LocalLeaderboard::ShowAchievements() {
  log::Info("Local leaderboard: the desktop keeps no achievements of its own");
}

std::optional<std::int64_t> LocalLeaderboard::BestScore(const std::string& boardId) const {
  auto it = best_.find(boardId);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

void LocalLeaderboard::Load() {
  if (options_.file.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(options_.file, ec)) return;
  std::ifstream in(options_.file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<nlohmann::json> doc = ParseJson(text);
  if (!doc || !doc->is_object()) {
    log::Error("Local leaderboard: " + options_.file.string() + " is unreadable; starting empty");
    return;
  }
  // Entries that are not integers are skipped, so one bad value costs only that board.
  for (const auto& [board, best] : doc->items())
    if (best.is_number_integer()) best_[board] = best.get<std::int64_t>();
}

void LocalLeaderboard::Save() const {
  if (options_.file.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [board, best] : best_) doc[board] = best;
  std::error_code ec;
  if (options_.file.has_parent_path())
    std::filesystem::create_directories(options_.file.parent_path(), ec);
  // The new content goes to a side file that then replaces the real one by rename, so failing to
  // open it leaves the previous scores in place. The inner block closes the stream before the
  // rename.
  std::filesystem::path temp = options_.file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in a board name is replaced here; the default handler would throw.
    out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!out) {
      log::Error("Local leaderboard: cannot write " + temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, options_.file, ec);
  if (ec) log::Error("Local leaderboard: cannot keep " + options_.file.string());
}

}  // namespace engine
