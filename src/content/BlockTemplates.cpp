// Block templates: the body is a plain shape (square, circle, triangle; 3 × 3 cells for the
// big blocks) sharing the collider's cell; the kind symbol is a painted sprite over it
// (BlockSprites.cpp), the life number on top.
#include "content/BlockTemplates.h"

#include <mutex>
#include <string>

#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "content/BlockSprites.h"
#include "engine/colliders/Collider.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"
#include "game/field/FieldGrid.h"

namespace content {
namespace {

using engine::Color;
using engine::ImageShape;
using game::BlockType;

constexpr float kCell = game::FieldGrid::BLOCK_SIZE;
constexpr float kGap = 3;  // space left between neighbouring blocks

// How the kind symbol of a block is drawn: a painted sprite (the shape is its stand-in while
// a backend has no sprites), tinted by its colour.
struct Symbol {
  const char* sprite = "";
  engine::Vec2 size{0, 0};
  Color color{1, 1, 1, 1};
  engine::Vec2 at{0, 0};  ///< offset from the block's centre
  ImageShape shape = ImageShape::Rect;
};

struct Look {
  ImageShape body = ImageShape::RoundedRect;
  Color color{1, 1, 1, 1};  ///< kinds not coloured by life keep this colour
  Symbol symbol;
};

Look LookOf(BlockType t) {
  using S = BlockSymbols;
  const Color laser{0.55f, 0.36f, 0.9f, 1};
  const Color arrows{1, 1, 1, 0.7f};
  const float full = kCell - kGap - 8;  // a symbol over the whole face
  switch (t) {
    case BlockType::Circle:
      return {ImageShape::Circle, {0.93f, 0.46f, 0.74f, 1}, {}};
    case BlockType::LaserV:
      return {ImageShape::RoundedRect, laser, {S::LASER_V, {full, full}, arrows}};
    case BlockType::LaserH:
      return {ImageShape::RoundedRect, laser, {S::LASER_H, {full, full}, arrows}};
    case BlockType::LaserVH:
      return {ImageShape::RoundedRect, laser, {S::LASER_VH, {full, full}, arrows}};
    case BlockType::LaserX:
      return {ImageShape::RoundedRect, laser, {S::LASER_X, {full, full}, arrows}};
    case BlockType::TriangleUL:
      return {ImageShape::TriangleUL, {1, 1, 1, 1}, {}};
    case BlockType::TriangleUR:
      return {ImageShape::TriangleUR, {1, 1, 1, 1}, {}};
    case BlockType::TriangleDL:
      return {ImageShape::TriangleDL, {1, 1, 1, 1}, {}};
    case BlockType::TriangleDR:
      return {ImageShape::TriangleDR, {1, 1, 1, 1}, {}};
    case BlockType::ToggleOn:
      return {
          ImageShape::RoundedRect, {1, 1, 1, 1}, {"BLOCK_TOGGLE_ON", {kCell - kGap, kCell - kGap}}};
    case BlockType::ToggleOff:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_TOGGLE_OFF", {kCell - kGap, kCell - kGap}}};
    case BlockType::Bomb:
      return {ImageShape::RoundedRect, {0.95f, 0.42f, 0.2f, 1}, {S::BOMB, {full, full}}};
    case BlockType::ItemCoin:
      return {ImageShape::RoundedRect, {0.98f, 0.74f, 0.1f, 1}, {S::COIN, {full, full}}};
    case BlockType::ItemShock:
      return {ImageShape::RoundedRect, {0.16f, 0.6f, 0.9f, 1}, {S::SHOCK, {full, full}}};
    case BlockType::Iron:
      return {ImageShape::Rect, {0.56f, 0.6f, 0.65f, 1}, {S::IRON, {kCell - kGap, kCell - kGap}}};
    case BlockType::Fixed:
      return {ImageShape::Rect, {1, 1, 1, 1}, {S::FIXED, {kCell - kGap, kCell - kGap}}};
    case BlockType::Skill:
      return {ImageShape::RoundedRect, {0.8f, 0.84f, 0.9f, 1}, {S::SKILL, {full, full}}};
    case BlockType::BindH:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_BIND_H", {40, 20}, {1, 1, 1, 0.85f}, {0, 20}}};
    case BlockType::BindV:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_BIND_V", {16, 36}, {1, 1, 1, 0.85f}, {-23, 0}}};
    case BlockType::Dynamite:
      return {ImageShape::Circle, {1, 1, 1, 1}, {S::DYNAMITE, {78, 78}, {1, 1, 1, 1}, {0, 50}}};
    case BlockType::EyeOn:
      return {ImageShape::RoundedRect, {1, 1, 1, 1}, {"BLOCK_EYE_ON", {full, full}}};
    case BlockType::EyeOff:
      return {ImageShape::RoundedRect, {1, 1, 1, 1}, {"BLOCK_EYE_OFF", {full, full}}};
    case BlockType::LightBlock:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_GREENLIGHT", {72, 72}, {1, 1, 1, 1}, {0, 52}, ImageShape::Circle}};
    default:
      return {};  // squares: the life colour is the whole look
  }
}

// The spark shown on a block hit by a shock ball (it goes out when its particles are spent).
void AddShockSparkle(engine::Node& node) {
  engine::Node* spark = node.CreateChild("Particle_ShockHit");
  auto* ps = spark->AddComponent<engine::ParticleSystem>();
  ps->startColor = {1, 0.93f, 0.3f, 1};
  ps->burst = 10;
  ps->startSize = {5, 10};
  ps->startSpeed = {40, 140};
  ps->lifetime = 0.35f;
  ps->duration = 0.05f;
  ps->shapeSize = {kCell - kGap, kCell - kGap};
  ps->style = engine::ImageStyle::Glow;
  spark->SetActive(false);
}

void AddCollider(engine::Node& node, BlockType t) {
  auto* c = node.AddComponent<engine::Collider>();
  c->tag = "Block";
  c->layer = "Object";
  const float side = game::IsBigType(t) ? 3 * kCell : kCell;
  c->size = {side, side};
  c->radius = side / 2;
  switch (t) {
    case BlockType::Circle:
    case BlockType::Dynamite:
      c->kind = engine::ColliderKind::Circle;
      break;
    case BlockType::TriangleUL:
      c->kind = engine::ColliderKind::Triangle;
      c->rightAngle = engine::TriangleCorner::UpLeft;
      break;
    case BlockType::TriangleUR:
      c->kind = engine::ColliderKind::Triangle;
      c->rightAngle = engine::TriangleCorner::UpRight;
      break;
    case BlockType::TriangleDL:
      c->kind = engine::ColliderKind::Triangle;
      c->rightAngle = engine::TriangleCorner::DownLeft;
      break;
    case BlockType::TriangleDR:
      c->kind = engine::ColliderKind::Triangle;
      c->rightAngle = engine::TriangleCorner::DownRight;
      break;
    default:
      c->kind = engine::ColliderKind::Box;
      break;
  }
}

}  // namespace

std::unique_ptr<engine::Node> BuildBlockTemplate(BlockType type) {
  const bool big = game::IsBigType(type);
  const float side = (big ? 3 * kCell : kCell) - kGap;
  const Look look = LookOf(type);

  auto node = std::make_unique<engine::Node>(game::BlockTemplateName(type));
  auto* body = node->AddComponent<engine::Image>();
  body->shape = look.body;
  body->size = {side, side};
  body->color = look.color;
  body->cornerRadius = big ? 18 : 10;
  body->style = engine::ImageStyle::Raised;

  // Drawn before the life text, which stays readable on top of it.
  engine::Node* symbolNode = node->CreateChild("Image_Type");
  symbolNode->SetLocalPosition(look.symbol.at.x, look.symbol.at.y);
  auto* symbol = symbolNode->AddComponent<engine::Image>();
  symbol->sprite = app::SpritePool::Get(look.symbol.sprite);
  symbol->shape = look.symbol.shape;
  symbol->size = look.symbol.size;
  symbol->color = look.symbol.color;

  auto* life = node->CreateChild("Text_Life")->AddComponent<engine::Text>();
  life->fontSize = big ? 56 : 28;
  life->outline = true;
  life->outlineWidth = 2;
  life->minScreenSize = big ? 16 : 12;  // readable in the smallest window

  // The life step as pips under the number, shown with the colour-blind palette on kinds
  // coloured by their life. Every kind has it, so that a block that changes kind (a coin or
  // shock block drawn in its place) leaves the field's tree the same size.
  engine::Node* step = node->CreateChild(game::kStepNode);
  step->SetLocalPosition(0, big ? -side * 0.32f : -side * 0.34f);
  auto* pips = step->AddComponent<engine::Image>();
  pips->sprite = game::StepSprite(1);
  pips->size = big ? engine::Vec2{120, 24} : engine::Vec2{50, 10};
  step->SetActive(false);

  AddShockSparkle(*node);

  AddCollider(*node, type);
  node->AddComponent<game::BlockScript>()->blockType = type;
  return node;
}

void RegisterBlockTemplates() {
  // Once for the program: every world builds from the same table.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterBlockSprites();
    for (int v = 0; v < game::kBlockTypeCount; ++v) {
      const auto type = static_cast<BlockType>(v);
      app::TemplatePool::Register(game::BlockTemplateName(type),
                                  [type] { return BuildBlockTemplate(type); });
    }
  });
}

}  // namespace content
