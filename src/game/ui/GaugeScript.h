// The score board above the field: the stage's score, its fill towards the full-score
// target, and the three star marks lit by the stars the score would earn now.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

/// The score board.
class GaugeScript : public engine::SceneInstance<GaugeScript> {
 public:
  engine::Handle<engine::Image> gauge;                   ///< "Image_Frame/Image_Gauge"
  engine::Handle<engine::Text> score;                    ///< "Text_Score"
  engine::Handle<engine::Animator> Star1, Star2, Star3;  ///< "Image_Frame/Image_Guide_1..3"

  const char* TypeName() const override { return "GaugeScript"; }

  /// Shows the current score: fill, "Score_X" and the points, and the star marks.
  void UpdateScoreBoard();

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
};

/// The localized text of a term in the current world ("" when nothing can be looked up).
std::string LocalizedText(const std::string& term);

}  // namespace game
