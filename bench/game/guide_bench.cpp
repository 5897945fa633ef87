// Cost of the aim guide's whole prediction (casts, reflections and the dotted segments), which
// runs in the frame the aim changes and must never cost a frame: its target is a twentieth of
// a 16.7 ms frame. Two fields:
//  - a dense field of 150 blocks (81 in reach over rows -5 to 5, two cells of three, of
//    squares, circles, the four triangles and iron; the rest waiting above), predicted at
//    aims swept across the range;
//  - the worst case of the cut: the same field closed by a floor, where a path made long
//    enough meets the 1000-contact limit.
// Each iteration predicts at a new angle, so nothing is reused.
#include <benchmark/benchmark.h>

#include "engine/colliders/Collider.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/BenchStages.h"
#include "game/PlayHelpers.h"
#include "game/field/GameController.h"
#include "game/field/GuideScript.h"
#include "game/field/WallScript.h"

namespace {

constexpr int kKinds[] = {0, 1, 6, 7, 8, 9, 15};  // square, circle, triangles, iron

std::string DenseField() {
  bench::StageText s;
  s.Balls(50).Points(1000000);
  int n = 0;
  // In reach, rows -5 to 5: two cells of every three along each diagonal, so that paths
  // wind between the blocks.
  for (int y = -5; y <= 5; ++y)
    for (int x = -5; x <= 5; ++x)
      if ((x + y + 15) % 3 != 0) s.Block(kKinds[n++ % 7], 500, x, y);
  for (int y = 7; n < 150; ++y)
    for (int x = -5; x <= 5 && n < 150; ++x, ++n) s.Block(0, 500, x, y);
  return s.Text();
}

void Predict(benchmark::State& state, tools::PlaySession& s) {
  engine::World::Scope scope(s.World());
  game::GuideScript* guide = s.Controller()->guide.Get();
  if (!guide) {
    state.SkipWithError("no guide");
    return;
  }
  float angle = 5;
  double hits = 0, segments = 0;
  for (auto _ : state) {
    guide->ActiveGuide(angle);
    state.PauseTiming();
    hits += guide->LastHits();
    segments += guide->SegmentCount();
    s.World().FlushDestroyed();  // what the end of a frame does with the segments removed
    angle += 3.7f;
    if (angle > 175) angle -= 170;
    state.ResumeTiming();
  }
  guide->DeactiveGuide();
  state.counters["contacts"] = hits / double(state.iterations());
  state.counters["segments"] = segments / double(state.iterations());
}

void BM_GuideDenseField(benchmark::State& state) {
  tools::PlaySession s(1);
  bench::AnswerPopups(s);
  if (!bench::OpenAndSettle(s, DenseField())) {
    state.SkipWithError("the dense field did not open");
    return;
  }
  Predict(state, s);
}
BENCHMARK(BM_GuideDenseField)->Unit(benchmark::kMicrosecond);

void BM_GuideThousandContacts(benchmark::State& state) {
  tools::PlaySession s(1);
  bench::AnswerPopups(s);
  if (!bench::OpenAndSettle(s, DenseField())) {
    state.SkipWithError("the field did not open");
    return;
  }
  {
    engine::World::Scope scope(s.World());
    engine::Node* launcher = s.Controller()->GetNode();
    engine::Node* floor = launcher->Parent()->CreateChild("Wall_Floor");
    floor->SetLocalPosition(0, -600);
    auto* c = floor->AddComponent<engine::Collider>();
    c->size = {800, 40};
    c->tag = "Wall";
    c->Refresh();
    floor->AddComponent<game::WallScript>()->curWallType = game::WallType::Floor;
    s.Controller()->guide->guideLength = 1e6f;
  }
  Predict(state, s);
}
BENCHMARK(BM_GuideThousandContacts)->Unit(benchmark::kMicrosecond);

}  // namespace
