/*
 * Formats numbers and vectors as text and routes messages to the log or to a popup. The popup
 * callback is stored per world: SetMessageHandler must have run for the current world before
 * ShowMessage can reach it, and until then messages go to the log.
 */
#include "util/StringHelper.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace util {
namespace {

// The message popup's entry point in one world.
struct MessageHandler : engine::WorldExtension {
  explicit MessageHandler(engine::World&) {}
  std::function<void(const std::string&)> show;
};

}  // namespace

std::string StringHelper::FloatText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::array<char, 64> buf{};
  // The shortest text that reads back as the same float.
  auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(v));
  return std::string(buf.data(), ec == std::errc() ? ptr : buf.data());
}

void StringHelper::AppendString(std::string& builder, engine::Vec2 v) {
  builder += "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")";
}

void StringHelper::AppendString(std::string& builder, engine::Vec3 v) {
  builder += "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
}

void StringHelper::WriteInfo(const std::string& text) {
  engine::log::Info(text);
}

void StringHelper::WriteError(const std::string& text) {
  engine::log::Error(text);
}

void StringHelper::SetMessageHandler(engine::World& world,
                                     std::function<void(const std::string&)> show) {
  world.Ext<MessageHandler>().show = std::move(show);
}

void StringHelper::ShowMessage(const std::string& text) {
  if (engine::World* world = engine::World::Current()) {
    // An empty function counts as no handler, so setting one returns this world to logging.
    if (auto& show = world->Ext<MessageHandler>().show) {
      show(text);
      return;
    }
  }
  engine::log::Info("Message: " + text);
}

}  // namespace util
