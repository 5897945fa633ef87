// Collects the log lines written while it lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() {
    id_ = engine::log::AddSink([this](engine::log::Level level, std::string_view line) {
      lines_.push_back((level == engine::log::Level::Error ? "E " : "I ") + std::string(line));
    });
  }
  ~LogCapture() { engine::log::RemoveSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Every line, "E " or "I " before the text.
  const std::vector<std::string>& Lines() const { return lines_; }
  /// Lines containing `text`.
  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  int id_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace testing_support
