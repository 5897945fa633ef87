/*
 * Registers under the name Maker a builder that draws a dark backdrop, a fixed title and the
 * scene's own name.
 */
#include "content/scenes/PlaceholderScenes.h"

#include <string>

#include "content/NodeKit.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace content {
namespace {

using content::AddLabel;
using content::AddPanel;
using engine::Color;
using engine::Node;

void BuildStandIn(Node& root, const std::string& scene) {
  AddPanel(root, "Background", {0, 0}, {720, 1280}, Color{0.07f, 0.08f, 0.16f, 1});
  AddLabel(root, "Text_Title", "Volley", {0, 180}, 72, Color{1, 1, 1, 1});
  AddLabel(root, "Text_Scene", scene, {0, -380}, 36, Color{0.8f, 0.85f, 1, 1});
}

}  // namespace

void RegisterPlaceholderScenes(engine::World& world) {
  // The name is given twice, as the key and as the text shown, so a rename has to change both.
  world.Scenes().Register("Maker", [](engine::World&, Node& root) { BuildStandIn(root, "Maker"); });
}

}  // namespace content
