// The notice strip that drops in when a daily mission, an achievement level or a play-time
// goal is reached: a short text at a height of its own per kind (so notices of different
// kinds shown together do not cover each other). A tap on it opens the missions popup on
// the matching tab; any touch anywhere closes it, and it removes itself once closed.
//
// Template: an animator with "PopupNoticeOpen" and "PopupNoticeClose" (ending in
// "PopupClosed"), the text "Text_Descript" and a button on the notice's own node.
#pragma once

#include "app/KestoPopup.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace profile::rewards {

/// A notice of a reward reached.
class NoticeAlert : public engine::Cloneable<NoticeAlert, app::KestoPopup> {
 public:
  static constexpr const char* kClassName = "NoticeAlert";
  enum class NoticeType { AchievementClear = 0, DailyMissionClear = 1, ConnectBonusClear = 2 };

  engine::Handle<engine::Text> text;   ///< "Text_Descript"
  engine::Handle<engine::Button> btn;  ///< its own button

  /// Creates a notice of that kind on the popup layer and sets it up, when the scene fader
  /// and the template pool exist and the start-up scene is not showing; else nothing. A
  /// notice already shown stays: notices of different kinds stand at different heights.
  static NoticeAlert* Show(NoticeType notice);
  /// Text, height and the tap's action of a kind; a value outside the kinds leaves the
  /// notice without text or action.
  void Init(NoticeType notice);
  /// Plays the closing animation.
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  void OnCreate() override;
  void Update() override;
  void OnDisable() override;
  const char* TypeName() const override { return kClassName; }
};

}  // namespace profile::rewards
