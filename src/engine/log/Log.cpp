/*
 * Sends each line first to one shared spdlog logger, then to the callbacks added with AddSink. The
 * callbacks run on the thread that logged the line, in the order of their ids.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine::log {
namespace {

// The program's one log, whichever world writes to it (worlds on several threads may).
struct State {
  std::mutex sinksLock;  // guards sinks and nextId
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::map<int, std::function<void(Level, std::string_view)>> sinks;
  int nextId = 1;
  bool consoleOn = true;

  State()
      : logger(std::make_shared<spdlog::logger>("volley")),
        console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {
    logger->sinks().push_back(console);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    // Info is also the lowest level let through, so each line is flushed as it is written.
    logger->flush_on(spdlog::level::info);
  }
};

State& S() {
  // Initialised once, on the first call, even when several threads arrive together.
  static State s;
  return s;
}

void Write(Level level, std::string_view message) {
  State& s = S();
  // The message is passed as an argument, so braces in it are not read as format fields.
  if (level == Level::Error)
    s.logger->error("{}", message);
  else
    s.logger->info("{}", message);
  // Copy: a sink may remove itself while being called.
  std::map<int, std::function<void(Level, std::string_view)>> sinks;
  {
    // Held only for the copy: a callback that calls AddSink or RemoveSink locks this same
    // non-recursive mutex.
    std::lock_guard<std::mutex> guard(s.sinksLock);
    if (s.sinks.empty()) return;
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, message);
}

}  // namespace

void Info(std::string_view message) {
  Write(Level::Info, message);
}
void Error(std::string_view message) {
  Write(Level::Error, message);
}

void SetFile(const std::string& path) {
  try {
    // The constructor opens the file and throws if it cannot; the error then goes to the outputs
    // already set up.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    S().logger->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    Error(std::string("Cannot open log file ") + path + ": " + e.what());
  }
}

int AddSink(std::function<void(Level, std::string_view)> sink) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.sinksLock);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void RemoveSink(int id) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.sinksLock);
  s.sinks.erase(id);
}

void SetConsoleErrorsOnly(bool errorsOnly) {
  // The level is set on the console sink alone, so a log file still gets the information lines.
  S().console->set_level(errorsOnly ? spdlog::level::err : spdlog::level::trace);
}

void SetConsole(bool enabled) {
  State& s = S();
  // Enabling twice would otherwise insert the console sink twice and print each line double.
  if (enabled == s.consoleOn) return;
  s.consoleOn = enabled;
  auto& sinks = s.logger->sinks();
  if (enabled) {
    sinks.insert(sinks.begin(), s.console);
  } else {
    std::erase(sinks, s.console);
  }
}

}  // namespace engine::log
