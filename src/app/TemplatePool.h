// The registry of node templates by field name ("BLOCK_SQUARE", "GAME_BALL", ...). Content
// registers a builder per name, once for the program; the pool of each world builds each
// template once, on first use, and keeps it. Templates are detached nodes: Instantiate()
// copies them into the live tree.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/KestoSingleton.h"

namespace app {

/// Node templates by name.
class TemplatePool : public KestoSingleton<TemplatePool> {
 public:
  static constexpr const char* kClassName = "TemplatePool";
  using Builder = std::function<std::unique_ptr<engine::Node>()>;

  // Field names used by the game, in declaration order.
  static constexpr const char* POPUP_CANVAS = "POPUP_CANVAS";
  static constexpr const char* POPUP_STAGE_BONUS = "POPUP_STAGE_BONUS";
  static constexpr const char* POPUP_START_BONUS = "POPUP_START_BONUS";
  static constexpr const char* POPUP_BONUS_STACK = "POPUP_BONUS_STACK";
  static constexpr const char* POPUP_NOTICE = "POPUP_NOTICE";
  static constexpr const char* POPUP_GET_ITEM = "POPUP_GET_ITEM";
  static constexpr const char* POPUP_MESSAGE = "POPUP_MESSAGE";
  static constexpr const char* POPUP_OPTION = "POPUP_OPTION";
  static constexpr const char* POPUP_MISSION = "POPUP_MISSION";
  static constexpr const char* POPUP_STORE = "POPUP_STORE";
  static constexpr const char* POPUP_PAUSE = "POPUP_PAUSE";
  static constexpr const char* POPUP_EXIT = "POPUP_EXIT";
  static constexpr const char* POPUP_HELP = "POPUP_HELP";
  static constexpr const char* POPUP_DAILY_BONUS = "POPUP_DAILY_BONUS";
  static constexpr const char* POPUP_WIN = "POPUP_WIN";
  static constexpr const char* POPUP_LOSE = "POPUP_LOSE";
  static constexpr const char* POPUP_REVIVE = "POPUP_REVIVE";
  static constexpr const char* POPUP_TUTORIAL = "POPUP_TUTORIAL";
  static constexpr const char* POPUP_DAILY_GIFT = "POPUP_DAILY_GIFT";
  static constexpr const char* POPUP_FREE_COIN = "POPUP_FREE_COIN";
  static constexpr const char* POPUP_TERM = "POPUP_TERM";
  static constexpr const char* POPUP_LANGUAGE = "POPUP_LANGUAGE";
  static constexpr const char* POPUP_LASTCHANCE_BUTTON = "POPUP_LASTCHANCE_BUTTON";
  static constexpr const char* POPUP_LASTCHANCE = "POPUP_LASTCHANCE";
  static constexpr const char* STAGE_BUTTON = "STAGE_BUTTON";
  static constexpr const char* GAME_BALL = "GAME_BALL";
  static constexpr const char* GAME_LASER = "GAME_LASER";
  static constexpr const char* GAME_BOMB = "GAME_BOMB";
  static constexpr const char* GAME_ITEM = "GAME_ITEM";
  static constexpr const char* EFFECT_BLOCK_DESTROY = "EFFECT_BLOCK_DESTROY";
  static constexpr const char* EFFECT_BALL_DESTROY = "EFFECT_BALL_DESTROY";
  static constexpr const char* EFFECT_SHOCK = "EFFECT_SHOCK";
  static constexpr const char* PARTICLE_SHOCKITEM = "PARTICLE_SHOCKITEM";

  /// Registers how a template is built (content does this once, before any world plays).
  static void Register(const std::string& name, Builder builder) {
    Builders()[name] = std::move(builder);
  }
  static bool Known(const std::string& name) { return Builders().count(name) > 0; }

  /// The template, or nullptr if no builder knows the name.
  const engine::Node* Get(const std::string& name);

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TemplatePool>();
  }

 private:
  static std::map<std::string, Builder>& Builders() {
    static std::map<std::string, Builder> b;
    return b;
  }
  std::map<std::string, std::unique_ptr<engine::Node>> built_;
};

}  // namespace app
