#include "tools/stagegen/StageMaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "game/field/BlockManager.h"
#include "game/field/FieldTypes.h"
#include "game/field/GameController.h"
#include "game/field/StageFile.h"
#include "game/items/ItemManager.h"
#include "tools/generator/MakerScript.h"
#include "tools/sim/Bot.h"
#include "tools/sim/PlaySession.h"
#include "tools/sim/Simulator.h"
#include "util/JsonHelper.h"

namespace tools {
namespace {

constexpr int kMaxAttempts = 6;          // layouts drawn for one stage before it is given up
constexpr double kBallTolerance = 0.06;  // the ball search stops within 6 % of the fewest

uint64_t LayoutSeed(uint64_t seed, int stage, int attempt) {
  // SplitMix64 of the three: neighbouring stages draw unrelated layouts.
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(stage) * 0xBF58476D1CE4E5B9ull +
               static_cast<uint64_t>(attempt) * 0x94D049BB133111EBull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

game::ObjectData Count(const char* kind, int value) {
  game::ObjectData d;
  d.objectType = kind;
  if (d.objectType == "MaxBall")
    d.maxBall = value;
  else
    d.maxPoint = value;
  return d;
}

std::vector<game::ObjectData> WithCounts(const std::vector<game::ObjectData>& layout, int balls,
                                         int points) {
  std::vector<game::ObjectData> records = {Count("MaxBall", balls), Count("MaxPoint", points)};
  records.insert(records.end(), layout.begin(), layout.end());
  return records;
}

// One bot run as `volley-sim --stages N --bot --seed S` plays it.
struct RunOutcome {
  bool won = false;
  int points = 0;
  int stars = 0;
  int volleys = 0;
};

// The bot's angles for a seeded run. Seed 1 is the check run and plays the even angles, as
// `volley-sim --bot` does; every other seed turns them all by its own part of the spacing, as
// a player's aim differs from another's, so that the runs differ by more than the field's
// few random draws.
std::vector<float> AnglesFor(int count, uint64_t seed) {
  std::vector<float> angles = Bot::EvenAngles(count);
  if (seed <= 1) return angles;
  const double spacing = 170.0 / (count + 1);
  const double shift = std::fmod(static_cast<double>(seed - 1) * 0.6180339887498949, 1.0) - 0.5;
  for (float& a : angles)
    a = game::GameController::RoundAngle(
        static_cast<float>(std::clamp(a + shift * spacing, 5.0, 175.0)));
  return angles;
}

RunOutcome PlayOnce(const std::string& text, int stage, uint64_t seed, int candidates) {
  SimOptions o;
  o.stageText = text;
  o.stageNumber = stage;
  o.bot = true;
  o.candidates = AnglesFor(candidates, seed);
  o.seed = seed;
  o.revive = "decline";
  o.dump = false;
  std::ostringstream out;
  const SimResult r = RunSimulation(o, out);
  return {r.won, r.points, r.stars, r.volleys};
}

// The runs of one ball count, seeds 1 .. n. A search measurement stops as soon as its
// verdict is known; a full one plays every seed.
struct Measurement {
  int balls = 0;
  int played = 0;
  int wins = 0;
  bool passed = false;
  std::vector<RunOutcome> outcomes;
};

class Balancer {
 public:
  Balancer(int stage, const std::vector<game::ObjectData>& layout, const StageMakerOptions& o,
           int winsNeeded)
      : stage_(stage), layout_(layout), o_(o), winsNeeded_(winsNeeded) {}

  int botRuns = 0;

  Measurement Measure(int balls, int points, bool full) {
    Measurement m;
    m.balls = balls;
    const std::string text = StageFileText(WithCounts(layout_, balls, points));
    for (int s = 1; s <= o_.runs; ++s) {
      RunOutcome r = PlayOnce(text, stage_, static_cast<uint64_t>(s), o_.candidates);
      ++botRuns;
      ++m.played;
      m.wins += r.won;
      m.outcomes.push_back(r);
      if (!full && (m.wins >= winsNeeded_ || m.played - m.wins > o_.runs - winsNeeded_)) break;
    }
    m.passed = m.wins >= winsNeeded_;
    return m;
  }

  bool Passes(int balls, int points) {
    auto it = verdicts_.find(balls);
    if (it != verdicts_.end()) return it->second;
    return verdicts_[balls] = Measure(balls, points, false).passed;
  }

  /// The fewest balls (within the tolerance) that pass, or 0 when even the most do not.
  int FewestBalls(int guess, int points) {
    const int most = game::StageLimits::MAX_BALLS;
    int lo = 0, hi = 0;  // lo fails (0: none known), hi passes (0: none known)
    int b = std::clamp(guess, 1, most);
    if (Passes(b, points)) {
      hi = b;
      while (hi > 1) {
        const int down = std::max(1, static_cast<int>(hi / 1.6));
        if (Passes(down, points)) {
          hi = down;
        } else {
          lo = down;
          break;
        }
      }
      if (hi == 1) return 1;
    } else {
      lo = b;
      while (!hi) {
        if (lo >= most) return 0;
        const int up = std::min(most, static_cast<int>(std::ceil(lo * 1.6)) + 1);
        if (Passes(up, points))
          hi = up;
        else
          lo = up;
      }
    }
    while (hi - lo > std::max(1, static_cast<int>(hi * kBallTolerance))) {
      const int mid = lo + (hi - lo) / 2;
      if (Passes(mid, points))
        hi = mid;
      else
        lo = mid;
    }
    return hi;
  }

 private:
  int stage_;
  const std::vector<game::ObjectData>& layout_;
  const StageMakerOptions& o_;
  int winsNeeded_;
  std::map<int, bool> verdicts_;
};

// The target that `share` of the runs reach: the k-th best points of the won runs.
int TargetFor(const std::vector<RunOutcome>& outcomes, double share) {
  std::vector<int> points;
  for (const RunOutcome& r : outcomes)
    if (r.won) points.push_back(r.points);
  if (points.empty()) return 0;
  std::sort(points.rbegin(), points.rend());
  const size_t k = static_cast<size_t>(
      std::max(1.0, std::ceil(share * static_cast<double>(outcomes.size()) - 1e-9)));
  return points[std::min(k, points.size()) - 1];
}

}  // namespace

StageCurve CurveAt(int stage, const StageMakerOptions& o) {
  StageCurve c;
  c.stage = stage;
  const double span = std::max(1, o.lastStage - o.firstStage);
  const double t = std::clamp((stage - o.firstStage) / span, 0.0, 1.0);
  c.stageLevel = 1 + engine::RoundToInt(t * (o.maxLevel - 1));
  c.lifeAmplify = 1 + engine::RoundToInt(t * (o.maxLifeAmplify - 1));
  c.winShare = o.startWinShare + (o.endWinShare - o.startWinShare) * t;
  c.rest = stage % 10 == 0;
  if (c.rest) {
    c.stageLevel = std::max(1, engine::RoundToInt(c.stageLevel * 0.7));
    c.lifeAmplify = std::max(1, engine::RoundToInt(c.lifeAmplify * 0.7));
    c.winShare = std::min(0.95, c.winShare + o.restBonus);
  }
  return c;
}

std::vector<game::ObjectData> GenerateLayout(int stageLevel, int lifeAmplify, uint64_t seed) {
  PlaySession session(seed);
  engine::World& world = session.World();
  engine::World::Scope scope(world);
  engine::Node& root = world.SceneRoot();
  engine::Node* field = root.CreateChild("Field");
  field->CreateChild("BlockManager")->AddComponent<game::BlockManager>();
  field->CreateChild("ItemManager")->AddComponent<game::ItemManager>();
  auto* maker = root.CreateChild("Maker")->AddComponent<generator::MakerScript>();
  maker->stageLevel = stageLevel;
  maker->lifeAmplify = lifeAmplify;
  maker->StartGenerate();
  std::vector<game::ObjectData> records = maker->Records(0, 0);
  records.erase(records.begin(), records.begin() + 2);  // the counts are set by play
  return records;
}

std::string StageFileText(const std::vector<game::ObjectData>& records) {
  return util::ToJson(records);
}

MadeStage MakeStage(int stage, const StageMakerOptions& o) {
  MadeStage made;
  made.curve = CurveAt(stage, o);
  const int winsNeeded =
      std::clamp(static_cast<int>(std::ceil(made.curve.winShare * o.runs - 1e-9)), 1, o.runs);
  for (int attempt = 0; attempt < kMaxAttempts && !made.made; ++attempt) {
    made.attempts = attempt + 1;
    const std::vector<game::ObjectData> layout = GenerateLayout(
        made.curve.stageLevel, made.curve.lifeAmplify, LayoutSeed(o.seed, stage, attempt));
    int blocks = 0, life = 0;
    for (const game::ObjectData& r : layout)
      if (r.objectType == "Block") {
        ++blocks;
        life += r.life;
      }
    if (blocks == 0) {
      made.problem = "a layout without blocks";
      continue;
    }
    Balancer balancer(stage, layout, o, winsNeeded);
    // A first guess from the field's life; the search corrects it either way.
    const int provisional = 10 * blocks;
    int balls = balancer.FewestBalls(std::max(1, life / 40), provisional);
    made.botRuns += balancer.botRuns;
    balancer.botRuns = 0;
    if (balls == 0) {
      made.problem =
          "the bot cannot win it with " + std::to_string(game::StageLimits::MAX_BALLS) + " balls";
      continue;
    }
    // The stage as it will be written: its target from the runs at that ball count, then the
    // runs again with that target (a target within reach changes when the last chance comes,
    // and so the points). The bot's check run, seed 1, must win it.
    Measurement full;
    int points = provisional;
    bool settled = false;
    for (int round = 0; round < 8 && !settled; ++round) {
      full = balancer.Measure(balls, points, true);
      if (!full.outcomes.front().won || full.wins < winsNeeded) {
        balls = std::min(game::StageLimits::MAX_BALLS,
                         balls + std::max(1, static_cast<int>(balls * 0.05)));
        continue;
      }
      int reach = 0;
      for (const RunOutcome& r : full.outcomes) reach += r.won && r.points >= points;
      // Within one run of the share asked for, the target holds as written.
      settled = round > 0 && std::abs(reach - o.starShare * o.runs) <= 1.0;
      if (!settled) points = std::max(1, TargetFor(full.outcomes, o.starShare));
    }
    if (!settled) full = balancer.Measure(balls, points, true);  // measured as written
    made.botRuns += balancer.botRuns;
    if (full.outcomes.empty() || !full.outcomes.front().won || full.wins < winsNeeded) {
      made.problem = "the check run is not won";
      continue;
    }
    made.records = WithCounts(layout, balls, points);
    made.maxBall = balls;
    made.maxPoint = points;
    made.runs = static_cast<int>(full.outcomes.size());
    made.wins = full.wins;
    made.checkWon = true;
    int volleys = 0;
    for (const RunOutcome& r : full.outcomes) {
      made.threeStars += r.won && r.points >= points;
      if (r.won) volleys += r.volleys;
    }
    made.meanVolleys = full.wins ? static_cast<double>(volleys) / full.wins : 0;
    made.blocks = blocks;
    made.totalLife = life;
    std::set<int> kinds;
    for (const game::ObjectData& r : layout) {
      if (r.objectType == "Item") ++made.items;
      if (r.objectType == "Block") kinds.insert(r.blockType);
    }
    for (int k : kinds) {
      if (!made.kinds.empty()) made.kinds += ' ';
      made.kinds += game::BlockTypeName(static_cast<game::BlockType>(k));
    }
    made.problem.clear();
    made.made = true;
  }
  return made;
}

std::vector<MadeStage> MakeStages(const StageMakerOptions& o, int threads,
                                  const std::function<void(const MadeStage&)>& done) {
  const int count = std::max(0, o.lastStage - o.firstStage + 1);
  std::vector<MadeStage> out(static_cast<size_t>(count));
  std::atomic<int> next{0};
  std::mutex doneMutex;
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      out[static_cast<size_t>(i)] = MakeStage(o.firstStage + i, o);
      if (done) {
        std::lock_guard<std::mutex> lock(doneMutex);
        done(out[static_cast<size_t>(i)]);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return out;
}

std::string ReportCsv(const std::vector<MadeStage>& stages) {
  std::ostringstream csv;
  csv << "stage,stageLevel,lifeAmplify,rest,targetWinShare,maxBall,maxPoint,runs,wins,winRate,"
         "threeStarRate,meanVolleys,blocks,items,totalLife,attempts,botRuns,kinds\n";
  csv.setf(std::ios::fixed);
  for (const MadeStage& s : stages) {
    csv.precision(3);
    csv << s.curve.stage << ',' << s.curve.stageLevel << ',' << s.curve.lifeAmplify << ','
        << (s.curve.rest ? 1 : 0) << ',' << s.curve.winShare << ',' << s.maxBall << ','
        << s.maxPoint << ',' << s.runs << ',' << s.wins << ','
        << (s.runs ? static_cast<double>(s.wins) / s.runs : 0.0) << ','
        << (s.runs ? static_cast<double>(s.threeStars) / s.runs : 0.0) << ',';
    csv.precision(2);
    csv << s.meanVolleys << ',' << s.blocks << ',' << s.items << ',' << s.totalLife << ','
        << s.attempts << ',' << s.botRuns << ',' << (s.made ? s.kinds : "NOT MADE: " + s.problem)
        << '\n';
  }
  return csv.str();
}

}  // namespace tools
