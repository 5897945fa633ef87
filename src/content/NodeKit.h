// Small builders for scene layouts: a node with an image, a node with a text label.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

/// A child node showing a plain shape (or a sprite set afterwards).
inline engine::Node* AddPanel(engine::Node& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size, engine::Color color,
                              engine::ImageShape shape = engine::ImageShape::Rect) {
  engine::Node* n = parent.CreateChild(name);
  n->SetLocalPosition(at.x, at.y);
  auto* img = n->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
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
  return n;
}

}  // namespace content
