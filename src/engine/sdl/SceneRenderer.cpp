#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/sdl/ShapeMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Puts a value back when it goes out of scope.
struct Restore {
  float& value;
  float saved;
  ~Restore() { value = saved; }
};

bool Drawable(const Component& c) {
  return c.Enabled() && !c.IsDestroyed();
}

// Draw order of a child among its siblings: its image's order, else its particles'.
int SiblingOrder(const Node& n) {
  if (auto* img = n.GetComponent<Image>()) return img->order;
  if (auto* ps = n.GetComponent<ParticleSystem>()) return ps->order;
  return 0;
}

// Rendered sizes are rounded to a few steps so a label that grows in a tween does not
// render (and cache) once per pixel size.
int QuantizeFontPixels(float px) {
  int p = std::max(1, static_cast<int>(std::lround(px)));
  if (p <= 32) return p;
  if (p <= 96) return (p + 1) / 2 * 2;
  return std::min(512, (p + 3) / 4 * 4);
}

// Ellipse edges for a radius in screen pixels: smooth when large, cheap when small.
int SegmentsFor(float screenRadius) {
  return std::clamp(static_cast<int>(screenRadius * 0.75f), 16, 128);
}

// A size in pixels for a painted shape: exact while small, in steps of about 4 % above, so
// that a panel growing in a tween paints a few sizes rather than one a frame.
int QuantizeShapePixels(float px) {
  const int p = std::max(1, static_cast<int>(std::lround(px)));
  if (p <= 96) return p;
  const int step = (p + 23) / 24;
  return std::max(step, (p + step / 2) / step * step);
}

// The triangle as it shows under a mirroring scale (the shadow still falls downward).
ImageShape Mirrored(ImageShape shape, bool flipX, bool flipY) {
  auto swap = [](ImageShape s, ImageShape a, ImageShape b) { return s == a ? b : s == b ? a : s; };
  if (flipX) {
    shape = swap(shape, ImageShape::TriangleUL, ImageShape::TriangleUR);
    shape = swap(shape, ImageShape::TriangleDL, ImageShape::TriangleDR);
  }
  if (flipY) {
    shape = swap(shape, ImageShape::TriangleUL, ImageShape::TriangleDL);
    shape = swap(shape, ImageShape::TriangleUR, ImageShape::TriangleDR);
  }
  return shape;
}

// A copy of a texture: unturned and unmirrored copies go through RenderCopy (the software
// renderer turns every RenderCopyEx into a rotation of its own), on whole pixels and at the
// texture's own size when the size asked for is within a pixel of it (an unscaled blit,
// which the software renderer does without a stretch buffer).
void Copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, SDL_FRect dst, double angle,
          SDL_RendererFlip flip, int texW, int texH) {
  if (angle != 0 || flip != SDL_FLIP_NONE) {
    SDL_RenderCopyExF(r, t, src, &dst, angle, nullptr, flip);
    return;
  }
  const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
  if (std::fabs(dst.w - float(texW)) < 1.0f) dst.w = float(texW);
  if (std::fabs(dst.h - float(texH)) < 1.0f) dst.h = float(texH);
  SDL_Rect whole{static_cast<int>(std::lround(cx - dst.w * 0.5f)),
                 static_cast<int>(std::lround(cy - dst.h * 0.5f)),
                 static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  SDL_RenderCopy(r, t, src, &whole);
}

}  // namespace

NodePlacement NodePlacement::Of(const Node& node) {
  NodePlacement at;
  at.position = node.ScenePosition().xy();
  at.scale = node.SceneScale();
  at.rotationDegrees = node.SceneRotation();
  if (at.rotationDegrees != 0) {
    float r = at.rotationDegrees * kDegToRad;
    at.cos = std::cos(r);
    at.sin = std::sin(r);
  }
  return at;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), shapes_(renderer), texts_(renderer) {}

void SceneRenderer::Draw(const World& world) {
  Draw(world, world.GetCamera());
}

void SceneRenderer::Draw(const World& world, const Camera& camera) {
  sprites_.BeginFrame();
  // What outlives the scenes (notices, the fader's cover) is drawn over every scene.
  DrawTree(world.SceneRoot(), camera);
  DrawTree(world.PersistentRoot(), camera);
  if (KeyFocus* focus = world.FindExt<KeyFocus>())
    if (Button* b = focus->Focused()) DrawFocusRing(*b, world, camera);
}

void SceneRenderer::DrawFocusRing(const Button& button, const World& world, const Camera& camera) {
  // Target pixels per logical pixel, and the button's hit area on the target.
  const float k = camera.screenSize.x / std::max(1.0f, world.GetCamera().screenSize.x);
  const NodePlacement at = NodePlacement::Of(*button.GetNode());
  const Vec2 half = button.HitSize() * 0.5f;
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y},
                      Vec2{-half.x, half.y}}) {
    const Vec2 p = camera.SceneToScreen(at.ToScene(corner));
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float gap = 5 * k;  // the ring stands a little off the button
  lo = lo - Vec2{gap, gap};
  hi = hi + Vec2{gap, gap};
  // A band between two rounded rectangles: a dark edge for contrast, a bright line.
  auto band = [&](float inset, float width, SDL_Color color) {
    constexpr int kPerCorner = 8;
    const float radius = std::min({14 * k, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    const Vec2 centres[4] = {{hi.x - radius, lo.y + radius},
                             {lo.x + radius, lo.y + radius},
                             {lo.x + radius, hi.y - radius},
                             {hi.x - radius, hi.y - radius}};
    std::vector<Vec2> outer, inner;
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i <= kPerCorner; ++i) {
        const float a = (c * 90.0f + 90.0f * float(i) / kPerCorner) * kDegToRad;
        const Vec2 dir{std::cos(a), -std::sin(a)};
        const float ro = std::max(0.0f, radius - inset),
                    ri = std::max(0.0f, radius - inset - width);
        outer.push_back(centres[c] + dir * ro);
        inner.push_back(centres[c] + dir * ri);
      }
    vertices_.clear();
    const size_t n = outer.size();
    auto vertex = [&](Vec2 p) {
      vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{0, 0}});
    };
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      vertex(outer[i]), vertex(outer[j]), vertex(inner[i]);
      vertex(inner[i]), vertex(outer[j]), vertex(inner[j]);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    vertices_.clear();
  };
  SDL_RenderSetClipRect(renderer_, nullptr);
  band(-1.5f * k, 7 * k, SDL_Color{20, 24, 40, Channel(0.7f)});
  band(0, 4 * k, SDL_Color{255, 214, 70, 255});
}

void SceneRenderer::DrawTree(const Node& root, const Camera& camera) {
  camera_ = camera;
  if (camera_.unitsPerPixel <= 0) return;
  groupAlpha_ = 1;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  clipping_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  DrawNode(root);
  if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
  clipping_ = false;
}

void SceneRenderer::DrawNode(const Node& node) {
  if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
  // A group fades everything drawn at and below its node; a group faded out draws nothing.
  Restore alphaAbove{groupAlpha_, groupAlpha_};
  if (auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
    groupAlpha_ *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (groupAlpha_ <= 0) return;
  }
  bool placed = false;
  NodePlacement at;
  auto place = [&]() -> const NodePlacement& {
    if (!placed) at = NodePlacement::Of(node), placed = true;
    return at;
  };
  const auto& components = node.Components();
  for (auto& c : components)
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && Drawable(*img))
      DrawImage(*img, place());
  for (auto& c : components)
    if (auto* text = dynamic_cast<const Text*>(c.get()); text && Drawable(*text))
      DrawText(*text, place());
  for (auto& c : components)
    if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && Drawable(*ps))
      DrawParticles(*ps, place());

  const auto& children = node.Children();
  if (children.empty()) return;
  // A mask clips the children to its rectangle (within any clip already in force).
  const RectMask* mask = node.GetComponent<RectMask>();
  const bool wasClipping = clipping_;
  const SDL_Rect outer = clip_;
  if (mask && mask->Enabled()) {
    const NodePlacement& p = place();
    Vec2 a = camera_.SceneToScreen(p.ToScene(mask->size * -0.5f));
    Vec2 b = camera_.SceneToScreen(p.ToScene(mask->size * 0.5f));
    SDL_Rect r{static_cast<int>(std::lround(std::min(a.x, b.x))),
               static_cast<int>(std::lround(std::min(a.y, b.y))), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(std::max(a.x, b.x))) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(std::max(a.y, b.y))) - r.y);
    if (clipping_) {
      SDL_Rect both{};
      if (!SDL_IntersectRect(&outer, &r, &both)) both = SDL_Rect{r.x, r.y, 0, 0};
      r = both;
    }
    if (r.w <= 0 || r.h <= 0) return;  // nothing of the children shows
    clip_ = r;
    clipping_ = true;
    SDL_RenderSetClipRect(renderer_, &clip_);
  }
  DrawChildren(node);
  if (mask && mask->Enabled()) {
    clipping_ = wasClipping;
    clip_ = outer;
    SDL_RenderSetClipRect(renderer_, clipping_ ? &clip_ : nullptr);
  }
}

void SceneRenderer::DrawChildren(const Node& node) {
  const auto& children = node.Children();
  bool ordered = std::any_of(children.begin(), children.end(),
                             [](auto& ch) { return SiblingOrder(*ch) != 0; });
  if (!ordered) {
    for (size_t i = 0; i < children.size(); ++i) DrawNode(*children[i]);
    return;
  }
  // Rare: draw a sorted copy of the child list.
  std::vector<const Node*> sorted;
  sorted.reserve(children.size());
  for (auto& ch : children) sorted.push_back(ch.get());
  std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
    return SiblingOrder(*a) < SiblingOrder(*b);
  });
  for (const Node* ch : sorted) DrawNode(*ch);
}

void SceneRenderer::Flush(SDL_Texture* texture) {
  if (!vertices_.empty())
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
  vertices_.clear();
}

void SceneRenderer::DrawImage(const Image& image, const NodePlacement& at) {
  const Color tint = Faded(image.color, groupAlpha_);
  if (tint.a <= 0 || image.fillAmount <= 0) return;
  // A sprite is painted at about the size it is shown (when the library can).
  SDL_Texture* texture =
      image.sprite.empty()
          ? nullptr
          : sprites_.Get(image.sprite, std::fabs(image.size.x * at.scale.x) / camera_.unitsPerPixel,
                         std::fabs(image.size.y * at.scale.y) / camera_.unitsPerPixel);
  if (!texture && DrawPaintedShape(image, at)) return;
  if (texture)
    SDL_SetTextureBlendMode(texture, sprites_.IsOpaque(texture) && tint.a >= 1
                                         ? SDL_BLENDMODE_NONE
                                         : SDL_BLENDMODE_BLEND);
  ShapeMeshInput mesh;
  mesh.shape = texture ? ImageShape::Rect : image.shape;
  mesh.size = image.size;
  mesh.cornerRadius = image.cornerRadius;
  mesh.fillAmount = image.fillAmount;
  mesh.fillMethod = image.fillMethod;
  float radius =
      0.5f * std::max(std::fabs(image.size.x * at.scale.x), std::fabs(image.size.y * at.scale.y));
  mesh.segments = SegmentsFor(radius / camera_.unitsPerPixel);
  const float w = std::fabs(image.size.x), h = std::fabs(image.size.y);
  // Where the image's centre lies from its node: the pivot moves it.
  const Vec2 shift{(0.5f - image.pivot.x) * w, (0.5f - image.pivot.y) * h};
  const bool dashed = image.dashPeriod > 0 && image.dashLength > 0;
  triangles_.clear();
  if (dashed) {
    // Each dash is the shape at the dash's size, laid from the bottom up.
    ShapeMeshInput dash = mesh;
    dash.fillAmount = 1;
    std::vector<Vec2> piece;
    for (float from = 0; from < h; from += image.dashPeriod) {
      dash.size = {w, std::min(image.dashLength, h - from)};
      dash.segments = SegmentsFor(
          0.5f *
          std::max(dash.size.x * std::fabs(at.scale.x), dash.size.y * std::fabs(at.scale.y)) /
          camera_.unitsPerPixel);
      piece.clear();
      BuildShapeMesh(dash, piece);
      const float centre = -0.5f * h + from + 0.5f * dash.size.y;
      for (Vec2 p : piece) triangles_.push_back(Vec2{p.x, p.y + centre});
    }
  } else {
    BuildShapeMesh(mesh, triangles_);
  }
  if (triangles_.empty()) return;

  const SDL_Color color = ToSdl(tint);
  bool axisAligned = !dashed && std::fmod(at.rotationDegrees, 360.0f) == 0 &&
                     mesh.shape == ImageShape::Rect &&
                     (mesh.fillAmount >= 1 || mesh.fillMethod != FillMethod::Radial360);
  if (axisAligned) {
    for (Vec2& p : triangles_) p = p + shift;
    DrawAlignedRect(texture, color, w, h, shift, at);
    return;
  }
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);  // the vertices carry the tint
    SDL_SetTextureAlphaMod(texture, 255);
  }
  vertices_.clear();
  for (Vec2 p : triangles_) {
    Vec2 screen = camera_.SceneToScreen(at.ToScene(p + shift));
    // Texture v runs downward while local y runs upward.
    SDL_FPoint uv{w > 0 ? p.x / w + 0.5f : 0.5f, h > 0 ? 0.5f - p.y / h : 0.5f};
    vertices_.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y}, color, uv});
  }
  Flush(texture);
}

bool SceneRenderer::DrawPaintedShape(const Image& image, const NodePlacement& at) {
  if (image.fillAmount < 1 || (image.dashPeriod > 0 && image.dashLength > 0)) return false;
  if (image.shape == ImageShape::Rect && image.style == ImageStyle::Flat) return false;
  const float sx = std::fabs(at.scale.x), sy = std::fabs(at.scale.y);
  const float w = std::fabs(image.size.x), h = std::fabs(image.size.y);
  const float pw = w * sx / camera_.unitsPerPixel, ph = h * sy / camera_.unitsPerPixel;
  if (pw < 0.5f || ph < 0.5f) return true;  // nothing to see
  const bool round = image.shape == ImageShape::Circle && std::fabs(pw - ph) < 0.5f;
  if (std::fmod(at.rotationDegrees, 360.0f) != 0 && !round) return false;
  const int qw = QuantizeShapePixels(pw), qh = QuantizeShapePixels(ph);
  const float radius = image.cornerRadius * std::min(sx, sy) / camera_.unitsPerPixel;
  const ImageShape shape = Mirrored(image.shape, at.scale.x < 0, at.scale.y < 0);
  const SDL_Color color = ToSdl(Faded(image.color, groupAlpha_));
  ShapeKey key = MakeShapeKey(shape, image.style, qw, qh, static_cast<int>(std::lround(radius)),
                              1.0f / camera_.unitsPerPixel);
  key.tint = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
  const ShapeTexture* tex = shapes_.Get(key);
  if (!tex) return false;
  const Vec2 shift{(0.5f - image.pivot.x) * w, (0.5f - image.pivot.y) * h};
  const Vec2 centre = camera_.SceneToScreen(at.ToScene(shift));
  const float fx = pw / float(qw), fy = ph / float(qh);
  const float dw = float(tex->width) * fx, dh = float(tex->height) * fy;
  const SDL_FRect dst{centre.x - dw * 0.5f, centre.y - dh * 0.5f, dw, dh};
  SDL_SetTextureAlphaMod(tex->face, color.a);
  Copy(renderer_, tex->face, nullptr, dst, 0, SDL_FLIP_NONE, tex->width, tex->height);
  return true;
}

void SceneRenderer::DrawAlignedRect(SDL_Texture* texture, SDL_Color color, float w, float h,
                                    Vec2 shift, const NodePlacement& at) {
  // An unrotated rectangle (also cut by a straight fill) is a plain rectangle on screen:
  // filled or copied directly, far cheaper than triangles on the software renderer.
  Vec2 lo = camera_.SceneToScreen(at.ToScene(triangles_[0])), hi = lo;
  float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
  for (Vec2 p : triangles_) {
    Vec2 q = camera_.SceneToScreen(at.ToScene(p));
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    Vec2 c = p - shift;  // texture coordinates go by the image's own centre
    float u = w > 0 ? c.x / w + 0.5f : 0.5f, v = h > 0 ? 0.5f - c.y / h : 0.5f;
    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
  }
  SDL_FRect dst{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (dst.w <= 0 || dst.h <= 0) return;
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0,
               0};
  src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(v1 * th)) - src.y);
  int flip = (at.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (at.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  Copy(renderer_, texture, &src, dst, 0, static_cast<SDL_RendererFlip>(flip), src.w, src.h);
}

void SceneRenderer::DrawText(const Text& text, const NodePlacement& at) {
  if (text.text.empty() || text.color.a * groupAlpha_ <= 0 || text.fontSize <= 0) return;
  float sx = std::fabs(at.scale.x), sy = std::fabs(at.scale.y);
  if (sx == 0 || sy == 0) return;
  if (text.minScreenSize > 0) {
    // Grown about its centre when the window would show it smaller than its minimum.
    const float shown = text.fontSize * sy / camera_.unitsPerPixel * outputScale_;
    if (shown > 0 && shown < text.minScreenSize) {
      const float grow = text.minScreenSize / shown;
      sx *= grow;
      sy *= grow;
    }
  }
  const float wantedPx = text.fontSize * sy / camera_.unitsPerPixel;
  const int px = QuantizeFontPixels(wantedPx);
  const int outlinePx =
      text.outline && text.outlineColor.a > 0
          ? std::max(1,
                     static_cast<int>(std::lround(text.outlineWidth * sy / camera_.unitsPerPixel *
                                                  px / std::max(wantedPx, 1.0f))))
          : 0;
  auto rgb = [](SDL_Color c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; };
  const SDL_Color bodyColour = ToSdl(text.color);
  const SDL_Color ringColour = ToSdl(text.outlineColor);
  // Body and outline in one texture, in their colours.
  const TextTexture* label =
      texts_.GetColoured(text.text, px, outlinePx, text.align, rgb(bodyColour), rgb(ringColour),
                         outlinePx > 0 ? ringColour.a : 0);
  if (!label) return;

  // Local units per rendered pixel: the label keeps its proportions in the node's frame.
  const float k = text.fontSize / static_cast<float>(px);
  // The body's own width (an outline widens the label by its width on each side).
  const int ringPx = outlinePx > 0 && ringColour.a > 0 ? outlinePx : 0;
  const float localW = static_cast<float>(std::max(0, label->width - 2 * ringPx)) * k;
  float cx = 0;
  float half = localW * 0.5f;
  if (text.box.x > 0) {
    if (text.align == TextAlign::Left) cx = -text.box.x * 0.5f + half;
    if (text.align == TextAlign::Right) cx = text.box.x * 0.5f - half;
  } else {
    // Without a box the node is the anchor: left-aligned text starts there.
    if (text.align == TextAlign::Left) cx = half;
    if (text.align == TextAlign::Right) cx = -half;
  }
  const Vec2 centre = camera_.SceneToScreen(at.ToScene({cx, 0}));
  const int flip =
      (at.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (at.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const float dw = label->width * k * sx / camera_.unitsPerPixel;
  const float dh = label->height * k * sy / camera_.unitsPerPixel;
  const SDL_FRect dst{centre.x - dw * 0.5f, centre.y - dh * 0.5f, dw, dh};
  // An outline fades with its text, and both with their group (the cached label keeps its
  // own colours).
  SDL_SetTextureAlphaMod(label->texture, Channel(text.color.a * groupAlpha_));
  // SDL turns clockwise on a y-down screen; scene rotation is counter-clockwise.
  Copy(renderer_, label->texture, nullptr, dst, -at.rotationDegrees,
       static_cast<SDL_RendererFlip>(flip), label->width, label->height);
}

void SceneRenderer::DrawParticles(const ParticleSystem& system, const NodePlacement& at) {
  const auto& particles = system.Particles();
  if (particles.empty()) return;
  // A sprite is painted once, at the size of the system's largest particle on screen.
  SDL_Texture* texture = nullptr;
  if (!system.sprite.empty()) {
    float largest = 0;
    for (const Particle& p : particles) largest = std::max(largest, p.size);
    const float px =
        largest * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y)) / camera_.unitsPerPixel;
    texture = sprites_.Get(system.sprite, px, px);
  }
  if (!texture) {
    // Round sparks: each a painted disc of its size, copied unturned.
    const float k = std::max(std::fabs(at.scale.x), std::fabs(at.scale.y)) / camera_.unitsPerPixel;
    for (const Particle& p : particles) {
      if (p.color.a * groupAlpha_ <= 0 || p.size <= 0) continue;
      const float px = p.size * k;
      if (px < 0.5f) continue;
      const int q = QuantizeShapePixels(px);
      const SDL_Color color = ToSdl(Faded(p.color, groupAlpha_));
      ShapeKey key = MakeShapeKey(ImageShape::Circle, system.style, q, q, 0, 1);
      key.tint = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
      const ShapeTexture* tex = shapes_.Get(key);
      if (!tex) continue;
      const Vec2 c = camera_.SceneToScreen(at.ToScene(p.position));
      const float d = float(tex->width) * px / float(q);
      const SDL_FRect dst{c.x - d * 0.5f, c.y - d * 0.5f, d, d};
      SDL_SetTextureAlphaMod(tex->face, color.a);
      Copy(renderer_, tex->face, nullptr, dst, 0, SDL_FLIP_NONE, tex->width, tex->height);
    }
    return;
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  vertices_.clear();
  for (const Particle& p : particles) {
    if (p.color.a * groupAlpha_ <= 0 || p.size <= 0) continue;
    ShapeMeshInput mesh;
    mesh.shape = texture ? ImageShape::Rect : ImageShape::Circle;
    mesh.size = {p.size, p.size};
    float screenRadius = 0.5f * p.size * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y)) /
                         camera_.unitsPerPixel;
    mesh.segments = std::clamp(static_cast<int>(screenRadius), 8, 24);
    triangles_.clear();
    BuildShapeMesh(mesh, triangles_);
    const SDL_Color color = ToSdl(Faded(p.color, groupAlpha_));
    float c = 1, s = 0;
    if (p.rotation != 0) {
      c = std::cos(p.rotation * kDegToRad);
      s = std::sin(p.rotation * kDegToRad);
    }
    for (Vec2 q : triangles_) {
      Vec2 local{p.position.x + q.x * c - q.y * s, p.position.y + q.x * s + q.y * c};
      Vec2 screen = camera_.SceneToScreen(at.ToScene(local));
      SDL_FPoint uv{q.x / p.size + 0.5f, 0.5f - q.y / p.size};
      vertices_.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y}, color, uv});
    }
  }
  Flush(texture);
}

}  // namespace engine
