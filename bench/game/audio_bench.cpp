// What sound costs a frame when a volley of 1,000 balls rattles around the chamber, hitting
// walls and blocks. The game's effect requests are recorded frame by frame, then the same
// calls are replayed, frame by frame, into a world that has nothing but the sound players,
// playing through OpenAL Soft (its "null" output, which mixes without a sound card; silent
// when even that cannot open). Each iteration is the audio work of one game frame: every
// request, the players' frame (delays, repeat windows, the plays) and the device's update.
// Counters: requests and plays per frame, and plays that came inside a clip's repeat window
// (must be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SFXManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/openal/OpenAlDevice.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/Resources.h"
#include "game/BenchStages.h"
#include "game/PlayHelpers.h"
#include "profile/GameData.h"

namespace {

using Requests = std::vector<audio::SFXManager::Request>;

struct Recording {
  std::vector<Requests> frames;
  uint64_t plays = 0;
  int insideWindow = 0;  ///< plays of a clip sooner than its window after the previous one
  bool ok = false;
};

// Plays the chamber for `frames` frames with every ball in flight and keeps what was asked.
Recording Record(int balls, int frames) {
  Recording rec;
  tools::PlaySession s(1);
  engine::World::Scope scope(s.World());
  bench::AnswerPopups(s);
  if (!bench::OpenAndSettle(s, bench::ChamberStage(balls))) return rec;
  bool filled = false;
  bench::FillVolley(s, bench::kChamberAim, balls, 60 * 600, filled);
  if (!filled) return rec;
  audio::SFXManager& sfx = audio::SFXManager::Instance();
  sfx.TakeRequested();
  sfx.TakePlays();
  std::map<std::string, double> lastPlay;
  std::map<std::string, float> window;  // each clip's repeat window, as the game asks for it
  for (int f = 0; f < frames; ++f) {
    s.Runner().Frames(1);
    rec.frames.push_back(sfx.Requests());
    for (const auto& r : sfx.Requests())
      if (!r.isChainable) window[r.clip] = r.duration;
    sfx.TakeRequested();
    for (const auto& p : sfx.TakePlays()) {
      ++rec.plays;
      auto it = lastPlay.find(p.clip);
      if (it != lastPlay.end() && p.time - it->second < window[p.clip] - 1e-6) ++rec.insideWindow;
      lastPlay[p.clip] = p.time;
    }
  }
  rec.ok = true;
  return rec;
}

void BM_AudioOfAFrameWithBallsInFlight(benchmark::State& state) {
  const int balls = int(state.range(0));
  engine::Resources::FindRoot("");  // the build folder's assets, with the made sounds
  const Recording rec = Record(balls, 300);
  if (!rec.ok) {
    state.SkipWithError("the chamber volley did not fill");
    return;
  }
  engine::MemoryPreferenceStore store;
  engine::World world;
  engine::World::Scope scope(world);
  profile::GameData::SetStore(world, &store);
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  std::string why;
  std::shared_ptr<engine::AudioDevice> device = engine::OpenOpenAlDevice(&why);
  const bool real = static_cast<bool>(device);
  if (device) engine::Audio(world).SetDevice(std::move(device));
  audio::SFXManager& sfx = audio::SFXManager::Instance();
  if (sfx.audioClips.empty()) {
    state.SkipWithError("no clips: the sounds were not made");
    return;
  }
  size_t requests = 0, frame = 0, walls = 0, blocks = 0;
  uint64_t plays = 0;
  double worst = 0;
  for (auto _ : state) {
    const Requests& asked = rec.frames[frame++ % rec.frames.size()];
    const auto start = std::chrono::steady_clock::now();
    for (const auto& r : asked) {
      walls += r.clip == "WallHit";
      blocks += r.clip == "BlockHit";
      if (r.isEditable) sfx.SetPitch(r.pitch);
      sfx.PlayEffect(r.clip, r.delay, r.duration, r.isEditable, r.isChainable);
    }
    world.RunFrame(1.0 / 60, engine::InputFrame{});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    requests += asked.size();
    plays += sfx.TakePlays().size();
    sfx.TakeRequested();
  }
  const double n = double(state.iterations());
  state.counters["balls"] = balls;
  state.counters["requests_per_frame"] = double(requests) / n;
  state.counters["plays_per_frame"] = double(plays) / n;
  state.counters["wall_hits_per_frame"] = double(walls) / n;
  state.counters["block_hits_per_frame"] = double(blocks) / n;
  state.counters["game_plays_per_frame"] = double(rec.plays) / double(rec.frames.size());
  state.counters["plays_inside_window"] = rec.insideWindow;
  state.counters["worst_us"] = worst * 1e6;
  state.counters["openal"] = real ? 1 : 0;
}

BENCHMARK(BM_AudioOfAFrameWithBallsInFlight)
    ->Arg(1000)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
