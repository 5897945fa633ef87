// A short message over the game: it opens with the text given, and closes by itself after
// about a second of real time, or at once when the screen is touched. StringHelper.Message
// shows its text in one (the layer registers the message popup with each world).
#pragma once

#include <string>

#include "app/KestoPopup.h"

namespace engine {
class World;
}

namespace app {

/// The message popup (TemplatePool::POPUP_MESSAGE).
class MessagePopup : public KestoPopup {
 public:
  static constexpr const char* kClassName = "MessagePopup";

  float endTime = 1;  ///< real seconds left before it closes by itself

  /// The live message popup of the current world, made from its template when there is none.
  static MessagePopup* instance();
  /// Shows a text in a new message popup; dropped when a message popup was on top (creating
  /// one then closes that one instead).
  static void Show(const std::string& text);
  /// Makes StringHelper.Message of a world show its texts in message popups.
  static void Install(engine::World& world);

  /// Sets the text of its first text, opens it, and starts its second.
  void Init(const std::string& message);
  void OnClickClose();
  void OnBackButtonPressed() override { OnClickClose(); }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<MessagePopup>(*this);
  }
  void Update() override;
};

}  // namespace app
