// The menu's stage grid: a scrolling grid of numbered buttons, five to a row, 150 units
// apart. Cleared stages show their stars, the next stage to play is highlighted and also on
// the recent-stage button, later stages are locked, and every tenth stage shows a prize box
// while it waits. The grid opens scrolled to the next stage to play (or to the last stage
// once all are cleared). Only the rows near the view stay active as it scrolls.
//
// Layout: the node's parent is the menu canvas (its RectLayout; "Image_Background" beside
// this node is sized to it); the node's first child is the scroll view's viewport, whose
// first child "Content" holds the buttons.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
class Node;
class RectLayout;
class ScrollView;
class Text;
}  // namespace engine

namespace menu {

/// Builds and culls the stage grid.
class StageScript : public engine::Cloneable<StageScript, engine::Behaviour> {
 public:
  static constexpr float CELL = 150;       ///< grid spacing
  static constexpr int COLUMNS = 5;        ///< buttons a row
  static constexpr float BARS = 287;       ///< the menu's bars above and below the grid
  static constexpr float SCROLL_TO = 300;  ///< where the stage to play sits below the top

  engine::Handle<engine::RectLayout> canvas;  ///< the menu canvas
  engine::Handle<engine::Image> background;   ///< its backdrop
  engine::Handle<engine::RectLayout> stages;  ///< this node's own rectangle
  engine::Handle<engine::Node> content;       ///< the scrolling content
  engine::Handle<engine::Button> btnRecentStage;
  engine::Handle<engine::Text> txtRecentStage;
  float lastYLevel = -1;  ///< the row at the top of the view when last culled

  /// Fills the grid (once; the scene is built afresh each time).
  void LoadScenes();
  /// The stage a button plays: NowStage, then the fade to the Game scene.
  static void PlayStage(int stage);
  /// The grid's height for a stage count: every row of buttons, at least the view.
  static float ContentHeight(int maxStage, float canvasHeight);

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "StageScript"; }

 private:
  engine::ScrollView* Scroll() const;
  float CanvasHeight() const;
  void Cull(bool everyButton);
};

}  // namespace menu
