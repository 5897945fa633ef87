// Small builders for scene layouts: a node with an image, a node with a text label. They
// carry the game's one look: a rounded shape is raised (lit from above, a soft shadow, a
// gloss) like a button, a large one framed as a panel (a wide soft shadow, an inner frame
// line); plain rectangles (covers, dims, bars) stay flat. Popups built with them look alike,
// and move alike: every popup plays the same opening and closing (PopupClip).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/TermText.h"
#include "content/Palette.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/AnimState.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

/// The finish of a shape of a layout: rounded shapes are raised, a rounded shape wider than
/// 360 and taller than 240 is a panel's frame, rectangles are flat.
inline engine::ImageStyle StyleFor(engine::ImageShape shape, engine::Vec2 size) {
  using engine::ImageShape;
  if (shape == ImageShape::Rect) return engine::ImageStyle::Flat;
  if (shape == ImageShape::RoundedRect && size.x > 360 && size.y > 240)
    return engine::ImageStyle::Panel;
  return engine::ImageStyle::Raised;
}

/// An animation state: its name, length in seconds, the state that follows it ("" for none)
/// and whether it loops; its tracks are added after.
inline engine::AnimState State(std::string name, float duration, std::string next = "",
                               bool loop = false) {
  engine::AnimState s;
  s.name = std::move(name);
  s.duration = duration;
  s.next = std::move(next);
  s.loop = loop;
  return s;
}

/// A child node showing a plain shape (or a sprite set afterwards), in the style of its shape.
inline engine::Node* AddPanel(engine::Node& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size, engine::Color color,
                              engine::ImageShape shape = engine::ImageShape::Rect) {
  engine::Node* n = parent.CreateChild(name);
  n->SetLocalPosition(at.x, at.y);
  auto* img = n->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
  img->style = StyleFor(shape, size);
  if (shape == engine::ImageShape::RoundedRect)
    img->cornerRadius = std::clamp(std::min(size.x, size.y) * 0.22f, 8.0f, 28.0f);
  return n;
}

/// A popup's frame: a rounded panel with a wide soft shadow and an inner frame line.
inline engine::Node* AddFrame(engine::Node& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size, engine::Color color = kPopupPanel) {
  engine::Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  auto* img = n->GetComponent<engine::Image>();
  img->style = engine::ImageStyle::Panel;
  img->cornerRadius = 28;
  return n;
}

/// Gives a label its term: it shows the term's text in the current language (with its {0}, {1}
/// … filled from args) and follows a change of language at once.
inline engine::Node* WithTerm(engine::Node* label, std::string term,
                              std::vector<std::string> args = {}) {
  if (label) {
    auto* text = label->AddComponent<app::TermText>();
    text->term = std::move(term);
    text->args = std::move(args);
  }
  return label;
}

/// A child node showing an outlined text label.
inline engine::Node* AddLabel(engine::Node& parent, const std::string& name,
                              const std::string& text, engine::Vec2 at, float size,
                              engine::Color color = {1, 1, 1, 1}) {
  engine::Node* n = parent.CreateChild(name);
  n->SetLocalPosition(at.x, at.y);
  auto* t = n->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->outline = true;
  t->outlineColor = {0.03f, 0.04f, 0.1f, 0.7f};
  return n;
}

/// How long the popups' openings and closings last, in real seconds (PopupClip).
inline constexpr float kPopupOpenSeconds = 0.3f;
inline constexpr float kPopupOpenImmediateSeconds = 0.12f;
inline constexpr float kPopupCloseSeconds = 0.18f;
inline constexpr float kPopupCloseImmediateSeconds = 0.1f;

/// The states every popup plays, on its root and its child "Panel" (where it has one):
///  - "PopupOpen": the popup pops in, its panel growing from 0.7 past full size and
///    settling at 1 as the popup fades in (0.3 s);
///  - "PopupOpenImmediate": no motion, only a quick fade in (0.12 s);
///  - "PopupClose": the panel shrinks as the popup fades out (0.18 s), then "PopupClosed";
///  - "PopupCloseImmediate": a quick fade out (0.1 s), then "PopupClosed";
///  - "PopupClosed": where the animation hook (ui::AnimationControl) closes the popup.
/// "PopupClose" plays its motion without the hook, so that the popup closes when it is over.
/// A closing popup takes no touch (its group is switched off); an opening one takes them.
std::shared_ptr<const engine::AnimController> PopupClip();

/// PopupClip's states with a popup's own (an own state of the same name replaces the
/// shared one), for a popup whose panel is the child `panel`. Built anew by each call: keep
/// the result for every copy of a template.
std::shared_ptr<const engine::AnimController> PopupClipWith(std::vector<engine::AnimState> own,
                                                            const std::string& panel = "Panel");

/// Gives a popup's root what its clip needs: the animator (running in real time, so that
/// popups move while the game's time stands still), the group its fades drive and the
/// animation hook that closes the popup.
void AddPopupAnimator(engine::Node& popup,
                      std::shared_ptr<const engine::AnimController> clip = PopupClip());

}  // namespace content
