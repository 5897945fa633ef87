// The benchmark stages.
#include "game/BenchStages.h"

#include <nlohmann/json.hpp>

#include "engine/math/Random.h"

namespace bench {
namespace {

// Block types of the stage file.
constexpr int kSquare = 0, kCircle = 1, kTriangleUL = 6;
// Enough life that no block of the chamber breaks while a benchmark runs.
constexpr int kLife = 9000000;

nlohmann::json Record(const char* kind) {
  return {{"objectType", kind}, {"maxBall", 0},  {"maxPoint", 0}, {"blockType", 0}, {"bindCode", 0},
          {"life", 0},          {"itemType", 0}, {"xPos", 0},     {"yPos", 0}};
}

}  // namespace

StageText& StageText::Balls(int n) {
  auto r = Record("MaxBall");
  r["maxBall"] = n;
  records_.push_back(r.dump());
  return *this;
}

StageText& StageText::Points(int n) {
  auto r = Record("MaxPoint");
  r["maxPoint"] = n;
  records_.push_back(r.dump());
  return *this;
}

StageText& StageText::Block(int type, int life, int x, int y) {
  auto r = Record("Block");
  r["blockType"] = type;
  r["life"] = life;
  r["xPos"] = x;
  r["yPos"] = y;
  records_.push_back(r.dump());
  return *this;
}

StageText& StageText::Item(int type, int x, int y, int bindCode) {
  auto r = Record("Item");
  r["itemType"] = type;
  r["xPos"] = x;
  r["yPos"] = y;
  r["bindCode"] = bindCode;
  records_.push_back(r.dump());
  return *this;
}

std::string StageText::Text() const {
  std::string out = R"({"items":[)";
  for (size_t i = 0; i < records_.size(); ++i) {
    if (i) out += ',';
    out += records_[i];
  }
  return out + "]}";
}

std::string ChamberStage(int balls) {
  StageText s;
  s.Balls(balls).Points(1000000);
  // The floor: squares on row -6, with the way in at column 1 under a circle and beside
  // another, which leave one diagonal slot a ball only passes at the right angle.
  for (int x = -5; x <= 5; ++x) {
    if (x != 1) s.Block(x == 2 ? kCircle : kSquare, kLife, x, -6);
  }
  s.Block(kCircle, kLife, 1, -5);
  s.Block(kSquare, kLife, 0, -5);
  // The roof: rows 1 to 5 full.
  for (int y = 1; y <= 5; ++y) {
    for (int x = -5; x <= 5; ++x) s.Block(kSquare, kLife, x, y);
  }
  return s.Text();
}

std::string ReplayStage() {
  StageText s;
  s.Balls(40).Points(600);
  engine::Random rng(5);
  for (int y = 1; y <= 4; ++y) {
    for (int x = -5; x <= 5; ++x) {
      if (rng.Range(0, 4) == 0) continue;
      const int type = rng.Range(0, 5) == 0 ? kTriangleUL + rng.Range(0, 4) : kSquare;
      s.Block(type, rng.Range(2, 16), x, y);
    }
  }
  return s.Text();
}

std::vector<float> ReplayAims() {
  std::vector<float> aims;
  // Sweeps across the field and back, as a player working both sides would.
  for (int i = 0; i < 60; ++i) aims.push_back(30.f + float((i * 37) % 121));
  return aims;
}

}  // namespace bench
