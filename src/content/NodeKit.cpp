#include "content/NodeKit.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/effects/AnimationControl.h"

namespace content {
namespace {

using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;

constexpr float kOpen = kPopupOpenSeconds;                      // the pop in
constexpr float kOpenFade = kOpen * 0.5f;                       // its fade, the first half
constexpr float kOpenImmediate = kPopupOpenImmediateSeconds;    // a fade in without motion
constexpr float kClose = kPopupCloseSeconds;                    // the shrink away
constexpr float kCloseImmediate = kPopupCloseImmediateSeconds;  // a fade out without motion

void Track(AnimState& s, const std::string& target, AnimProperty p,
           std::vector<engine::AnimKey> keys) {
  s.tracks.push_back(AnimTrack{target, p, std::move(keys)});
}

// The states of PopupClip, moving the popup's panel `panel`.
std::vector<AnimState> PopupStates(const std::string& panel) {
  std::vector<AnimState> states;
  AnimState open = State("PopupOpen", kOpen);
  Track(open, panel, AnimProperty::Scale, {{0, 0.7f}, {0.18f, 1.05f}, {0.24f, 0.98f}, {kOpen, 1}});
  Track(open, "", AnimProperty::GroupAlpha, {{0, 0}, {kOpenFade, 1}});
  Track(open, "", AnimProperty::GroupInteractable, {{0, 1}});
  states.push_back(std::move(open));

  AnimState openNow = State("PopupOpenImmediate", kOpenImmediate);
  Track(openNow, panel, AnimProperty::Scale, {{0, 1}});
  Track(openNow, "", AnimProperty::GroupAlpha, {{0, 0}, {kOpenImmediate, 1}});
  Track(openNow, "", AnimProperty::GroupInteractable, {{0, 1}});
  states.push_back(std::move(openNow));

  // Named as the hook's state, but it only plays the motion: the popup closes as it ends.
  AnimState close = State("PopupClose", kClose, "PopupClosed");
  close.notifiesEnter = false;
  Track(close, panel, AnimProperty::Scale, {{0, 1}, {0.05f, 1.03f}, {kClose, 0.75f}});
  Track(close, "", AnimProperty::GroupAlpha, {{0, 1}, {kClose, 0}});
  Track(close, "", AnimProperty::GroupInteractable, {{0, 0}});
  states.push_back(std::move(close));

  AnimState closeNow = State("PopupCloseImmediate", kCloseImmediate, "PopupClosed");
  Track(closeNow, "", AnimProperty::GroupAlpha, {{0, 1}, {kCloseImmediate, 0}});
  Track(closeNow, "", AnimProperty::GroupInteractable, {{0, 0}});
  states.push_back(std::move(closeNow));

  states.push_back(State("PopupClosed", 0));
  return states;
}

}  // namespace

std::shared_ptr<const engine::AnimController> PopupClip() {
  // Built once; immutable, shared by every popup of every world.
  static const std::shared_ptr<const engine::AnimController> clip = PopupClipWith({});
  return clip;
}

std::shared_ptr<const engine::AnimController> PopupClipWith(std::vector<AnimState> own,
                                                            const std::string& panel) {
  auto c = std::make_shared<engine::AnimController>();
  for (AnimState& s : PopupStates(panel)) c->Add(std::move(s));
  for (AnimState& s : own) c->Add(std::move(s));  // replaces a shared state of its name
  return c;
}

void AddPopupAnimator(engine::Node& popup, std::shared_ptr<const engine::AnimController> clip) {
  popup.AddComponent<engine::Animator>(std::move(clip))->useUnscaledTime = true;
  if (!popup.GetComponent<engine::CanvasGroup>()) popup.AddComponent<engine::CanvasGroup>();
  if (!popup.GetComponent<ui::AnimationControl>()) popup.AddComponent<ui::AnimationControl>();
}

}  // namespace content
