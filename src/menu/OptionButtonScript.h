// The icon of a settings button (sound, push notifications, the colour-blind palette) in
// step with the stored setting, and its label too when it names the state: every enabled button of
// a world is listed, and CheckIcon refreshes them all whenever a setting changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace menu {

/// A settings button's icon.
class OptionButtonScript : public engine::Cloneable<OptionButtonScript, engine::Behaviour> {
 public:
  enum class OptionType { Sound = 0, Push = 1, ColorBlind = 2 };

  OptionType optionType = OptionType::Sound;
  /// The image that shows the state (the button's first child's when not set).
  engine::Handle<engine::Image> iconImage;
  /// The terms the child "Text" shows with the setting on and off (its own term when empty).
  std::string termOn, termOff;

  /// Refreshes the icon of every enabled option button of the current world.
  static void CheckIcon();
  /// How many option buttons of a world are enabled.
  static size_t Count(engine::World& world);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "OptionButtonScript"; }
  bool WantsUpdate() const override { return false; }

 private:
  void Refresh();
};

}  // namespace menu
