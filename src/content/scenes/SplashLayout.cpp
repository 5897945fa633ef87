/*
 * Builds the splash node tree: a backdrop under the root, a logo node holding the shapes and
 * texts, and last the component that runs the sequence and is handed the logo.
 */
#include "content/scenes/SplashLayout.h"

#include "content/NodeKit.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "menu/SplashScene.h"

namespace content {

using engine::Color;
using engine::Node;

void BuildSplashScene(engine::World&, Node& root) {
  AddPanel(root, "Background", {0, 0}, {720, 1280}, Color{0.07f, 0.08f, 0.16f, 1});
  Node* logo = root.CreateChild("Logo");
  // A flat ring round a raised ball.
  AddPanel(*logo, "Ring", {0, 160}, {260, 260}, Color{0.2f, 0.85f, 0.35f, 1},
           engine::ImageShape::Circle)
      ->GetComponent<engine::Image>()
      ->style = engine::ImageStyle::Flat;
  // Shares the ring's centre at 200 against 260 across, which leaves a rim 30 units wide.
  AddPanel(*logo, "Ball", {0, 160}, {200, 200}, Color{0.95f, 0.97f, 1, 1},
           engine::ImageShape::Circle);
  AddLabel(*logo, "Text_Title", "Volley", {0, -60}, 88, Color{1, 1, 1, 1});
  AddLabel(*logo, "Text_Tagline", "Aim. Release. Clear the blocks.", {0, -150}, 32,
           Color{0.75f, 0.8f, 1, 1});
  auto* splash = root.CreateChild("SplashScene")->AddComponent<menu::SplashScene>();
  splash->logo.Reset(logo);
  // The SplashScene node is a sibling of the logo, so hiding the logo leaves that component
  // active.
  logo->SetActive(false);
}

}  // namespace content
