// The game's log: information and error lines, written through spdlog to the console and,
// once a file is set, to a log file. Tests may add a sink to read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Error };

/// Writes one information line.
void Info(std::string_view message);
/// Writes one error line.
void Error(std::string_view message);

/// Also writes every line to this file (appending).
void SetFile(const std::string& path);

/// Receives every line after it is written; returns an id for RemoveSink.
int AddSink(std::function<void(Level, std::string_view)> sink);
void RemoveSink(int id);

/// Silences the console output (tests and tools keep their stdout clean).
void SetConsole(bool enabled);
/// Writes only error lines to the console (tools that print their own results).
void SetConsoleErrorsOnly(bool errorsOnly);

}  // namespace engine::log
