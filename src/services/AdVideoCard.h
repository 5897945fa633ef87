// The simulated rewarded video of the desktop, drawn in the game window: a full-screen card
// over everything (the scene and its popups) while the simulated service plays a video,
// with the offer's placement, a countdown of the seconds left, a bar filling up and a close
// button. Watching to the end earns the reward (the service reports it, then hides the ad);
// the close button or the back key closes it early, without a reward. With any other ad
// service the card never shows.
//
// Template: the behaviour on an always-active node, with the card as its child "Canvas_Ad"
// holding "Text_Placement", "Text_Countdown", "Image_Progress" (filled as the video plays)
// and "Button_CloseVideo".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace services {

/// Shows the simulated video while it plays.
class AdVideoCard : public engine::Cloneable<AdVideoCard, engine::Behaviour> {
 public:
  static constexpr const char* kClassName = "AdVideoCard";
  /// The operation the close button is bound to.
  static constexpr const char* CLOSE_OPERATION = "CloseVideo";

  /// Closes the video on screen early (no reward).
  void CloseVideo();

  const char* TypeName() const override { return kClassName; }
  void OnCreate() override;
  void Update() override;

 private:
  engine::Handle<engine::Node> card_;
  engine::Handle<engine::Text> placement_;
  engine::Handle<engine::Text> countdown_;
  engine::Handle<engine::Image> progress_;
};

}  // namespace services
