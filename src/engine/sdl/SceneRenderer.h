// Draws a world's node tree onto the current render target, in logical pixels: the
// persistent root, then the scene root, each in tree order (a node before its children,
// later siblings on top; siblings with a higher image or particle order above the rest).
// Per active node: its images, then its texts, then its particles. A node with a RectMask
// clips its descendants to its rectangle. Images are sprites from
// the sprite library tinted by their colour, or shapes painted at their size on screen
// (ShapePainter: smooth edges, and the depth of their style) and copied as one rectangle;
// partial fills, dashes and turned shapes go through SDL_RenderGeometry. Over everything, a
// ring marks the button the keyboard's focus is on (engine/ui/KeyFocus.h).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Camera.h"
#include "engine/math/Vec.h"
#include "engine/sdl/ShapeTextures.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/TextCache.h"

namespace engine {

class World;
class Node;
class Image;
class Text;
class ParticleSystem;
class Button;

/// A node's placement in the scene: its scene position, scale and rotation.
struct NodePlacement {
  Vec2 position{};
  Vec2 scale{1, 1};
  float cos = 1;
  float sin = 0;
  float rotationDegrees = 0;

  static NodePlacement Of(const Node& node);
  /// A point of the node's local frame in scene units.
  Vec2 ToScene(Vec2 local) const {
    Vec2 s{local.x * scale.x, local.y * scale.y};
    return Vec2{s.x * cos - s.y * sin, s.x * sin + s.y * cos} + position;
  }
};

/// Draws node trees with one renderer.
class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);

  /// Draws both roots of the world through its camera.
  void Draw(const World& world);
  /// The same through another camera (the world's, spread over a larger target).
  void Draw(const World& world, const Camera& camera);
  /// Draws one subtree (used by Draw; tools draw parts of a tree).
  void DrawTree(const Node& root, const Camera& camera);

  /// Window pixels per pixel of the target drawn into (below 1 when a small window shows
  /// the frame scaled down): texts keep their minimum size on the window.
  void SetOutputScale(float windowPerTarget) { outputScale_ = windowPerTarget; }

  TextCache& Texts() { return texts_; }
  SpriteTextures& Sprites() { return sprites_; }
  ShapeTextures& Shapes() { return shapes_; }

 private:
  void DrawNode(const Node& node);
  void DrawChildren(const Node& node);
  void DrawImage(const Image& image, const NodePlacement& at);
  /// A shape without a sprite as its painted texture; false when it must be triangulated
  /// (a partial fill, dashes, a turned shape that is not a circle).
  bool DrawPaintedShape(const Image& image, const NodePlacement& at);
  void DrawAlignedRect(SDL_Texture* texture, SDL_Color color, float w, float h, Vec2 shift,
                       const NodePlacement& at);
  void DrawText(const Text& text, const NodePlacement& at);
  void DrawParticles(const ParticleSystem& system, const NodePlacement& at);
  void Flush(SDL_Texture* texture);
  /// The keyboard focus: a bright ring round the focused button's hit area.
  void DrawFocusRing(const Button& button, const World& world, const Camera& camera);

  SDL_Renderer* renderer_;
  SpriteTextures sprites_;
  ShapeTextures shapes_;
  TextCache texts_;
  Camera camera_;
  float outputScale_ = 1;
  bool clipping_ = false;  // a mask's rectangle is in force
  SDL_Rect clip_{};
  std::vector<Vec2> triangles_;  // scratch, reused every draw
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
