// Making the game's stages: a layout from the stage generator for each stage number, with
// a difficulty curve over the numbers, and the stage's "MaxBall" and "MaxPoint" set from bot
// play: the fewest balls with which the bot wins a chosen share of seeded runs, and a score
// target that a chosen share of the runs reaches for three stars. Each stage is made on its
// own from its number and the seed, so the stages come out the same on any number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/field/ObjectData.h"

namespace tools {

/// What a stage number asks of its stage.
struct StageCurve {
  int stage = 8;
  int stageLevel = 1;     ///< the generator's difficulty level
  int lifeAmplify = 1;    ///< the generator's extra block life
  double winShare = 0.7;  ///< share of the bot's runs that must be won
  bool rest = false;      ///< a rest stage: every tenth, easier than those around it
};

/// How stages are made and measured.
struct StageMakerOptions {
  int firstStage = 8;          ///< the first stage made (the ones before are the tutorial's)
  int lastStage = 307;         ///< the last stage made
  int runs = 20;               ///< seeded bot runs per measurement (seeds 1 .. runs)
  int candidates = 32;         ///< the bot's angles per volley
  uint64_t seed = 1;           ///< seed of the layouts
  double startWinShare = 0.9;  ///< the win share asked of the first stage ...
  double endWinShare = 0.65;   ///< ... falling evenly to this at the last
  double restBonus = 0.15;     ///< what a rest stage adds to the win share (at most 0.95)
  double starShare = 0.25;     ///< share of the runs that reach the score target
  int maxLevel = 240;          ///< the generator's level at the last stage
  int maxLifeAmplify = 100;    ///< its life amplification at the last stage
};

/// The curve at one stage number.
StageCurve CurveAt(int stage, const StageMakerOptions& options);

/// A generated layout (no counts), drawn from the seed in a world of its own.
std::vector<game::ObjectData> GenerateLayout(int stageLevel, int lifeAmplify, uint64_t seed);

/// A stage file's text: the records in the list envelope, each with every key.
std::string StageFileText(const std::vector<game::ObjectData>& records);

/// One stage as made and measured.
struct MadeStage {
  StageCurve curve;
  std::vector<game::ObjectData> records;  ///< the stage file's records, counts first
  int maxBall = 0;
  int maxPoint = 0;
  int runs = 0;
  int wins = 0;            ///< of the runs, with the stage as written
  int threeStars = 0;      ///< of the runs, with the stage as written
  bool checkWon = false;   ///< the bot's check run (seed 1) wins
  double meanVolleys = 0;  ///< over the won runs
  int blocks = 0, items = 0, totalLife = 0;
  std::string kinds;    ///< block kinds in the layout, by name ("Square TriangleUL …")
  int attempts = 0;     ///< layouts drawn (a layout the bot cannot win is drawn again)
  int botRuns = 0;      ///< bot runs it took
  bool made = false;    ///< false: no layout could be balanced
  std::string problem;  ///< why not
};

/// Makes and measures one stage.
MadeStage MakeStage(int stage, const StageMakerOptions& options);

/// Makes the stages firstStage .. lastStage on `threads` worker threads; done(stage) is
/// called (from the worker, one call at a time) as each is finished. Returned in order.
std::vector<MadeStage> MakeStages(const StageMakerOptions& options, int threads,
                                  const std::function<void(const MadeStage&)>& done = {});

/// The report: one CSV line per stage after a header.
std::string ReportCsv(const std::vector<MadeStage>& stages);

}  // namespace tools
