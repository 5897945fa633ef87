#include "content/scenes/PlaceholderScenes.h"

#include <string>

#include "app/Indicator.h"
#include "audio/ButtonClickSound.h"
#include "content/NodeKit.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/GameData.h"
#include "services/StartUpServices.h"

namespace content {
namespace {

using content::AddLabel;
using content::AddPanel;
using engine::Color;
using engine::Node;

void BuildStandIn(engine::World& world, Node& root, const std::string& scene) {
  AddPanel(root, "Background", {0, 0}, {720, 1280}, Color{0.07f, 0.08f, 0.16f, 1});
  AddPanel(root, "Ring", {0, 180}, {260, 260}, Color{0.2f, 0.85f, 0.35f, 1},
           engine::ImageShape::Circle);
  AddLabel(root, "Text_Title", "Volley", {0, 180}, 72, Color{1, 1, 1, 1});
  AddLabel(root, "Text_Scene", scene, {0, -380}, 36, Color{0.8f, 0.85f, 1, 1});
  Node* button = AddPanel(root, "Button_Start", {0, -160}, {360, 120}, Color{0.95f, 0.55f, 0.1f, 1},
                          engine::ImageShape::RoundedRect);
  AddLabel(*button, "Text", "시작", {0, 0}, 44, Color{1, 1, 1, 1});
  auto* b = button->AddComponent<engine::Button>();
  button->AddComponent<audio::ButtonClickSound>();
  engine::Handle<Node> handle(button);
  b->AddClick([scene, handle] {
    engine::log::Info(scene + " button clicked");
    if (Node* n = handle.Get()) n->GetComponent<engine::Image>()->color = Color{0.2f, 0.6f, 1, 1};
    // Until the menu exists, the button plays the first stage without stars.
    auto& gd = profile::GameData::Instance();
    int stage = 1;
    while (stage + 1 < gd.MaxStage && gd.GetStageScore(stage) > 0) ++stage;
    if (stage < gd.MaxStage) {
      gd.NowStage = stage;
      app::Indicator::Instance().FadeScene("Game", 0, 0, 1, 0.5f);
    }
  });
  (void)world;
  // The services' part of the start-up runs when the Splash scene starts.
  if (scene == "Splash") root.CreateChild("StartUp")->AddComponent<services::StartUpServices>();
}

}  // namespace

void RegisterPlaceholderScenes(engine::World& world) {
  for (const char* name : {"Splash", "Menu", "Game", "Maker"}) {
    std::string scene = name;
    world.Scenes().Register(
        scene, [scene](engine::World& w, Node& root) { BuildStandIn(w, root, scene); });
  }
}

}  // namespace content
