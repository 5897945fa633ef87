// Block templates: plain shapes until the block art exists. Body and collider share the
// block's cell (three cells for the big blocks); the kind symbol sits on top.
#include "content/BlockTemplates.h"

#include <string>

#include "app/TemplatePool.h"
#include "engine/colliders/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BlockManager.h"
#include "game/field/BlockScript.h"

namespace content {
namespace {

using engine::Color;
using engine::ImageShape;
using game::BlockType;

constexpr float kCell = 65;
constexpr float kGap = 3;  // space left between neighbouring blocks

// How the kind symbol of a block is drawn.
struct Symbol {
  const char* sprite = "";
  ImageShape shape = ImageShape::Rect;
  engine::Vec2 size{0, 0};
  Color color{1, 1, 1, 0.85f};
  float rotation = 0;
};

struct Look {
  ImageShape body = ImageShape::RoundedRect;
  Color color{1, 1, 1, 1};  ///< kinds not coloured by life keep this colour
  Symbol symbol;
};

Look LookOf(BlockType t) {
  const Color white{1, 1, 1, 0.85f};
  const Color dark{0.15f, 0.15f, 0.18f, 0.85f};
  switch (t) {
    case BlockType::Circle:
      return {ImageShape::Circle, {0.93f, 0.46f, 0.74f, 1}, {}};
    case BlockType::LaserV:
      return {
          ImageShape::RoundedRect, {0.55f, 0.36f, 0.9f, 1}, {"", ImageShape::Rect, {8, 46}, white}};
    case BlockType::LaserH:
      return {
          ImageShape::RoundedRect, {0.55f, 0.36f, 0.9f, 1}, {"", ImageShape::Rect, {46, 8}, white}};
    case BlockType::LaserVH:
      return {ImageShape::RoundedRect,
              {0.55f, 0.36f, 0.9f, 1},
              {"", ImageShape::Rect, {22, 22}, white}};
    case BlockType::LaserX:
      return {ImageShape::RoundedRect,
              {0.55f, 0.36f, 0.9f, 1},
              {"", ImageShape::Rect, {22, 22}, white, 45}};
    case BlockType::TriangleUL:
      return {ImageShape::TriangleUL, {1, 1, 1, 1}, {}};
    case BlockType::TriangleUR:
      return {ImageShape::TriangleUR, {1, 1, 1, 1}, {}};
    case BlockType::TriangleDL:
      return {ImageShape::TriangleDL, {1, 1, 1, 1}, {}};
    case BlockType::TriangleDR:
      return {ImageShape::TriangleDR, {1, 1, 1, 1}, {}};
    case BlockType::ToggleOn:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_TOGGLE_ON", ImageShape::RoundedRect, {54, 54}, {1, 1, 1, 0.35f}}};
    case BlockType::ToggleOff:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_TOGGLE_OFF", ImageShape::Rect, {54, 54}, dark}};
    case BlockType::Bomb:
      return {ImageShape::RoundedRect,
              {0.3f, 0.3f, 0.32f, 1},
              {"", ImageShape::Circle, {30, 30}, {0.9f, 0.2f, 0.15f, 1}}};
    case BlockType::ItemCoin:
      return {ImageShape::RoundedRect,
              {0.98f, 0.78f, 0.12f, 1},
              {"", ImageShape::Circle, {26, 26}, white}};
    case BlockType::ItemShock:
      return {ImageShape::RoundedRect,
              {0.2f, 0.78f, 0.9f, 1},
              {"", ImageShape::TriangleDR, {26, 26}, white}};
    case BlockType::Iron:
      return {ImageShape::Rect,
              {0.55f, 0.57f, 0.6f, 1},
              {"", ImageShape::Rect, {24, 24}, {0.4f, 0.42f, 0.45f, 1}}};
    case BlockType::Fixed:
      return {ImageShape::Rect, {1, 1, 1, 1}, {"", ImageShape::Rect, {52, 52}, {0, 0, 0, 0.25f}}};
    case BlockType::Skill:
      return {ImageShape::RoundedRect,
              {0.78f, 0.82f, 0.88f, 1},
              {"", ImageShape::Circle, {20, 20}, dark}};
    case BlockType::Dynamite:
      return {ImageShape::Circle,
              {1, 1, 1, 1},
              {"", ImageShape::Rect, {40, 120}, {0.85f, 0.1f, 0.1f, 0.9f}}};
    case BlockType::EyeOn:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_EYE_ON", ImageShape::Circle, {40, 40}, white}};
    case BlockType::EyeOff:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_EYE_OFF", ImageShape::Rect, {40, 8}, dark}};
    case BlockType::LightBlock:
      return {ImageShape::RoundedRect,
              {1, 1, 1, 1},
              {"BLOCK_GREENLIGHT", ImageShape::Circle, {90, 90}, {0.2f, 0.9f, 0.3f, 1}}};
    default:
      return {};  // squares and bound blocks: the life colour is the whole look
  }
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
  body->cornerRadius = big ? 16 : 8;

  engine::Node* symbolNode = node->CreateChild("Image_Type");
  symbolNode->SetLocalRotation(look.symbol.rotation);
  auto* symbol = symbolNode->AddComponent<engine::Image>();
  symbol->sprite = app::SpritePool::Get(look.symbol.sprite);
  symbol->shape = look.symbol.shape;
  symbol->size = look.symbol.size;
  symbol->color = look.symbol.color;
  symbol->order = 1;

  auto* life = node->CreateChild("Text_Life")->AddComponent<engine::Text>();
  life->fontSize = big ? 56 : 28;
  life->outline = true;
  life->outlineWidth = 2;

  node->CreateChild("Particle_ShockHit")->SetActive(false);

  AddCollider(*node, type);
  node->AddComponent<game::BlockScript>()->blockType = type;
  return node;
}

void RegisterBlockTemplates() {
  for (int v = 0; v < game::kBlockTypeCount; ++v) {
    const auto type = static_cast<BlockType>(v);
    app::TemplatePool::Register(game::BlockTemplateName(type),
                                [type] { return BuildBlockTemplate(type); });
  }
}

}  // namespace content
