// Stages the game benchmarks play, written inline as stage-file text: a closed chamber that
// keeps a volley in flight for the frame benchmark, and a small stage played to its end for
// the replay benchmark, with its recorded aims.
#pragma once

#include <string>
#include <vector>

namespace bench {

/// Builds a stage file's text record by record.
class StageText {
 public:
  StageText& Balls(int n);
  StageText& Points(int n);
  StageText& Block(int type, int life, int x, int y);
  StageText& Item(int type, int x, int y, int bindCode = 0);
  /// The {"items":[...]} text.
  std::string Text() const;

 private:
  std::vector<std::string> records_;
};

/// A chamber of 67 blocks over rows -6..5 whose only way in is a narrow slot: a volley fired
/// at kChamberAim at the fastest speed goes in and stays in flight for a minute of game time
/// or more. Blocks have so much life that none breaks while a benchmark runs.
std::string ChamberStage(int balls);
/// The aim that threads the chamber's slot (degrees).
inline constexpr float kChamberAim = 63.5f;

/// A stage of about 30 blocks with small lives, won in about ten volleys by ReplayAims.
std::string ReplayStage();
/// The aims the replay fires, in order (degrees).
std::vector<float> ReplayAims();

}  // namespace bench
