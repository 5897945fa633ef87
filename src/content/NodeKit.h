// Small builders for scene layouts: a node with an image, a node with a text label. They
// carry the game's one look: a rounded shape is raised (lit from above, a soft shadow, a
// gloss) like a button, a large one framed as a panel (a wide soft shadow, an inner frame
// line); plain rectangles (covers, dims, bars) stay flat. Popups built with them look alike.
#pragma once

#include <algorithm>
#include <string>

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
                              engine::Vec2 size,
                              engine::Color color = {0.13f, 0.16f, 0.32f, 0.98f}) {
  engine::Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  auto* img = n->GetComponent<engine::Image>();
  img->style = engine::ImageStyle::Panel;
  img->cornerRadius = 28;
  return n;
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

}  // namespace content
