#include "content/GameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/MenuScript.h"
#include "audio/ButtonClickSound.h"
#include "content/Content.h"
#include "content/HudLayout.h"
#include "content/NodeKit.h"
#include "content/SettingsTemplates.h"
#include "content/scenes/MenuLayout.h"
#include "engine/colliders/Collider.h"
#include "engine/core/World.h"
#include "engine/resources/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/ClearScript.h"
#include "game/field/Define.h"
#include "game/field/FieldGrid.h"
#include "game/field/GameController.h"
#include "game/field/GuideScript.h"
#include "game/field/WallScript.h"
#include "game/items/ItemManager.h"
#include "game/items/ParticleManager.h"

namespace content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kFieldTop = game::FieldGrid::CEILING_Y;
constexpr float kFieldBottom = -620.0f;  // down to the bottom bar, below the launch line

void AddWall(Node& field, const char* name, game::WallType type, Vec2 at, Vec2 size) {
  Node* wall = AddPanel(field, name, at, size, Color{0.35f, 0.4f, 0.6f, 1});
  wall->GetComponent<engine::Image>()->style = engine::ImageStyle::Raised;
  auto* c = wall->AddComponent<engine::Collider>();
  c->size = size;
  c->tag = "Wall";
  auto* ws = wall->AddComponent<game::WallScript>();
  ws->curWallType = type;
}

// One segment of the aim guide: a dotted line with its pivot at the far end, laid along the
// segment by the guide.
std::shared_ptr<const Node> GuideSegmentTemplate() {
  static const std::shared_ptr<const Node> segment = [] {
    auto node = std::make_shared<Node>("GuideLine");
    auto* img = node->CreateChild("Image")->AddComponent<engine::Image>();
    img->shape = engine::ImageShape::Circle;
    img->size = {9, game::GuideScript::DOT_LENGTH};
    img->pivot = {0.5f, 1};
    img->dashPeriod = game::GuideScript::DOT_PERIOD;
    img->dashLength = game::GuideScript::DOT_LENGTH;
    return node;
  }();
  return segment;
}

// The field's backdrop, painted at its size: a deep blue that darkens toward the launcher,
// with faint lines between the cells and a soft vignette at the walls. Opaque, so that it is
// copied without blending; tinted white (as it is) or black (focus time).
constexpr const char* kBackdrop = "FIELD_BACKDROP";
constexpr int kBackdropW = 715;
constexpr int kBackdropH = static_cast<int>(kFieldTop - kFieldBottom);
void RegisterBackdrop() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (engine::SpriteLibrary::Has(kBackdrop)) return;
    engine::SpriteLibrary::Register(kBackdrop, [] {
      engine::PixelImage img{kBackdropW, kBackdropH,
                             std::vector<uint32_t>(size_t(kBackdropW) * kBackdropH)};
      const float cell = game::FieldGrid::BLOCK_SIZE;
      for (int y = 0; y < kBackdropH; ++y) {
        const float sceneY = kFieldTop - (float(y) + 0.5f);
        const float t = float(y) / float(kBackdropH);  // 0 at the ceiling
        // Distance to the nearest line between cells, in units.
        const float fy = std::fabs(std::remainder(sceneY - game::FieldGrid::HALF_CELL, cell));
        for (int x = 0; x < kBackdropW; ++x) {
          const float sceneX = -kBackdropW * 0.5f + float(x) + 0.5f;
          const float fx = std::fabs(std::remainder(sceneX - game::FieldGrid::HALF_CELL, cell));
          const float line = std::max(0.0f, 1 - std::min(fx, fy) / 1.2f);
          const float edge = std::fabs(sceneX) / (kBackdropW * 0.5f);
          const float shade = 1 - 0.25f * edge * edge * edge * edge;
          const float r = (30 - 12 * t) * shade + 10 * line;
          const float g = (34 - 13 * t) * shade + 12 * line;
          const float b = (64 - 22 * t) * shade + 20 * line;
          img.Set(x, y, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                  255);
        }
      }
      return img;
    });
  });
}

void AddMenu(Node& hud, Node& root) {
  Node* pause = AddPanel(hud, "Button_Pause", {315, 590}, {80, 70}, Color{0.3f, 0.34f, 0.5f, 1},
                         engine::ImageShape::RoundedRect);
  AddLabel(*pause, "Text", "II", {0, 0}, 36);
  pause->AddComponent<engine::Button>()->Bind("CallPausePopup",
                                              [] { app::MenuScript::CallPausePopup(); });
  pause->AddComponent<audio::ButtonClickSound>();
  AddSceneController(root);
}

}  // namespace

void BuildGameScene(engine::World& world, Node& root) {
  BuildPlayField(world, root);
  // The pause button, the popup layer and the scene's controller, before the turn controller
  // (which may open a popup as the stage starts).
  if (Node* hud = root.Find("HUD")) AddMenu(*hud, root);
  if (Node* field = root.Find("Field")) AddLauncher(*field);
  // The tutorial of stages 1 to 7, once the launchers it opens its card with are set.
  if (world.Ext<GameSceneOptions>().tutorial) AddTutorialOverlay(root);
}

void BuildPlayField(engine::World&, Node& root) {
  RegisterBackdrop();
  AddPanel(root, "Background", {0, 0}, {720, 1280}, Color{0.06f, 0.07f, 0.13f, 1});
  // The HUD's manager comes before the field: it sees each frame's phase before the turn
  // controller moves it on (a field that settles in one frame still counts as settling).
  Node* hudManager = root.CreateChild("UIManager");

  Node* field = root.CreateChild("Field");
  // The play area's backdrop is also what a touch on the field finds ("Object").
  float h = kFieldTop - kFieldBottom;
  // Painted in the field's colour, tinted white (as it is) or black (focus time).
  Node* area = AddPanel(*field, "Area", {0, kFieldBottom + h * 0.5f}, {715, h}, Color{1, 1, 1, 1});
  area->GetComponent<engine::Image>()->sprite = kBackdrop;
  auto* areaCol = area->AddComponent<engine::Collider>();
  areaCol->size = {715, h};
  areaCol->tag = "Object";
  areaCol->layer = "Touch";  // touched, never hit by balls
  areaCol->Refresh();

  float wallH = kFieldTop - kFieldBottom + 200;
  AddWall(*field, "Wall_Left", game::WallType::LeftWall,
          {-game::FieldGrid::WALL_INNER_X - 20, kFieldBottom + wallH * 0.5f - 100}, {40, wallH});
  AddWall(*field, "Wall_Right", game::WallType::RightWall,
          {game::FieldGrid::WALL_INNER_X + 20, kFieldBottom + wallH * 0.5f - 100}, {40, wallH});
  AddWall(*field, "Wall_Ceil", game::WallType::Ceil, {0, kFieldTop + 20}, {795, 40});

  Node* warning = field->CreateChild("WarningLine");
  Node* marker = AddPanel(*warning, "Marker",
                          {0, game::FieldGrid::CellCentre(game::FieldGrid::BLOCK_BORDER_LINE) +
                                  game::FieldGrid::HALF_CELL},
                          {715, 4}, Color{1, 0.2f, 0.2f, 0.8f});
  marker->SetActive(false);

  field->CreateChild("BlockManager")->AddComponent<game::BlockManager>();
  field->CreateChild("ItemManager")->AddComponent<game::ItemManager>();
  field->CreateChild("EffectLayer")->AddComponent<game::ParticleManager>()->order = 0;
  field->CreateChild("BallManager")->AddComponent<game::BallManager>();

  BuildHud(root, *hudManager);
  root.CreateChild("Overlay")->AddComponent<game::ParticleManager>()->order = 1;
  root.CreateChild("ClearScript")->AddComponent<game::ClearScript>();
}

Node* AddLauncher(Node& field) {
  // The launcher: the turn controller's own node, on the launch line.
  Node* launcher = field.CreateChild("Launcher");
  launcher->SetLocalPosition(0, game::Define::LAUNCH_LINE_Y);
  Node* ballImage = AddPanel(*launcher, "BallParticle", {0, 0}, {24, 24}, Color{0, 1, 0, 1},
                             engine::ImageShape::Circle);
  AddPanel(*ballImage, "Particle_ShockBall", {0, 0}, {36, 36}, Color{1, 0.92f, 0.1f, 0.5f},
           engine::ImageShape::Circle)
      ->SetActive(false);
  Node* guide = launcher->CreateChild("Guide");
  guide->AddComponent<game::GuideScript>()->particle = GuideSegmentTemplate();
  AddLabel(*launcher, "Text_Count", "", {0, -45}, 30);
  launcher->AddComponent<game::GameController>();
  return launcher;
}

}  // namespace content
