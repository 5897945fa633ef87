// Text building and logging: Build joins the text forms of its arguments; Log and LogError
// write the joined text to the log; Message shows it in the message popup. Each call builds
// its own text, so calls may nest freely.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Vec.h"

namespace engine {
class World;
}

namespace util {

class StringHelper {
 public:
  /// The concatenation of the text forms of the arguments (integers in decimal).
  template <class... Args>
  static std::string Build(const Args&... args) {
    std::string out;
    (AppendString(out, args), ...);
    return out;
  }

  /// Appends one argument: an absent pointer as "null", a 2D vector as "(x, y)", a 3D one
  /// as "(x, y, z)", anything else in its ordinary text form.
  static void AppendString(std::string& builder, std::string_view arg) { builder += arg; }
  static void AppendString(std::string& builder, const char* arg) { builder += arg ? arg : "null"; }
  static void AppendString(std::string& builder, const std::string& arg) { builder += arg; }
  static void AppendString(std::string& builder, char arg) { builder += arg; }
  static void AppendString(std::string& builder, bool arg) { builder += arg ? "True" : "False"; }
  static void AppendString(std::string& builder, std::nullptr_t) { builder += "null"; }
  static void AppendString(std::string& builder, engine::Vec2 v);
  static void AppendString(std::string& builder, engine::Vec3 v);
  static void AppendString(std::string& builder, float v) { builder += FloatText(v); }
  static void AppendString(std::string& builder, double v) { builder += FloatText(v); }
  template <class T>
  requires std::is_integral_v<T>
  static void AppendString(std::string& builder, T v) { builder += std::to_string(v); }
  template <class T>
  static void AppendString(std::string& builder, const T* p) {
    if (!p) {
      builder += "null";
    } else {
      AppendString(builder, *p);
    }
  }

  /// Writes the joined arguments to the log at information level (no arguments: an empty
  /// line).
  template <class... Args>
  static void Log(const Args&... args) {
    WriteInfo(Build(args...));
  }
  /// The same at error level.
  template <class... Args>
  static void LogError(const Args&... args) {
    WriteError(Build(args...));
  }
  /// Log, only when `isDebug` is true.
  template <class... Args>
  static void LogIf(bool isDebug, const Args&... args) {
    if (isDebug) Log(args...);
  }
  /// Shows the joined arguments in the message popup; nothing without arguments.
  template <class... Args>
  static void Message(const Args&... args) {
    if constexpr (sizeof...(Args) > 0) ShowMessage(Build(args...));
  }
  /// Does nothing (there is no console to clear).
  static void ClearConsole() {}

  /// Where the current world's messages go (the message popup registers itself); without
  /// one a message is written to the log.
  static void SetMessageHandler(engine::World& world, std::function<void(const std::string&)> show);

  /// The default text form of a float ("1", "0.5", "-2.25").
  static std::string FloatText(double v);

 private:
  static void WriteInfo(const std::string& text);
  static void WriteError(const std::string& text);
  static void ShowMessage(const std::string& text);
};

}  // namespace util
