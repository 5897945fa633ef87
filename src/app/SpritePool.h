// The registry of sprites by field name ("BLOCK_GREENLIGHT", "STAGE_NOW", ...). The game's
// sprites are painted by code and registered under their field names, so a field name is
// the sprite's name. Like the template registry it is a long-lived singleton, created in its
// place in the start-up order.
#pragma once

#include <string>

#include "app/KestoSingleton.h"

namespace app {

/// Sprite names by field name.
class SpritePool : public KestoSingleton<SpritePool> {
 public:
  static constexpr const char* kClassName = "SpritePool";

  /// The sprite of a field.
  static const std::string& Get(const std::string& field) { return field; }

  // Fields used by the interface, in declaration order (block, particle and item faces are
  // named where they are drawn).
  static constexpr const char* SCORE_ON = "SCORE_ON";
  static constexpr const char* SCORE_OFF = "SCORE_OFF";
  static constexpr const char* SOUND_ON = "SOUND_ON";
  static constexpr const char* SOUND_OFF = "SOUND_OFF";
  static constexpr const char* PUSH_ON = "PUSH_ON";
  static constexpr const char* PUSH_OFF = "PUSH_OFF";
  static constexpr const char* COLORBLIND_ON = "COLORBLIND_ON";
  static constexpr const char* COLORBLIND_OFF = "COLORBLIND_OFF";
  static constexpr const char* BUTTON_BLUE = "BUTTON_BLUE";
  static constexpr const char* BUTTON_GREEN = "BUTTON_GREEN";
  static constexpr const char* BUTTON_ORANGE = "BUTTON_ORANGE";
  static constexpr const char* STAGE_0 = "STAGE_0";
  static constexpr const char* STAGE_1 = "STAGE_1";
  static constexpr const char* STAGE_2 = "STAGE_2";
  static constexpr const char* STAGE_3 = "STAGE_3";
  static constexpr const char* STAGE_NOW = "STAGE_NOW";
  static constexpr const char* STAGE_OFF = "STAGE_OFF";
  static constexpr const char* STAGE_BONUS = "STAGE_BONUS";
  static constexpr const char* BOX_OPEN = "BOX_OPEN";
  static constexpr const char* BOX_CLOSE = "BOX_CLOSE";
  static constexpr const char* COIN = "COIN";
  static constexpr const char* COINSET = "COINSET";
  static constexpr const char* SKILL1 = "SKILL1";
  static constexpr const char* SKILL2 = "SKILL2";
  static constexpr const char* SKILL3 = "SKILL3";
  static constexpr const char* SKILL4 = "SKILL4";

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<SpritePool>();
  }
  bool WantsUpdate() const override { return false; }
};

}  // namespace app
