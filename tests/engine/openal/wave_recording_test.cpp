// Real playback through OpenAL Soft, recorded by its wave-file backend: an effect played on
// the editable source sounds at its pitch, and after SetPitch(1.5) the same clip sounds a
// fifth higher. A machine without sound output opens no device, quickly and quietly.
// OpenAL reads its configuration once per process: the recording is the only test that opens
// a device in this process, the other opens one in a process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "audio/SFXManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/openal/OpenAlDevice.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "profile/GameData.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;

engine::ClipRef Sine(double hz, double seconds) {
  engine::Pcm p;
  p.sampleRate = kRate;
  const int n = static_cast<int>(seconds * kRate);
  for (int i = 0; i < n; ++i) {
    const double fade = std::min({1.0, i / 400.0, (n - i) / 400.0});
    p.samples.push_back(static_cast<int16_t>(12000 * fade * std::sin(2 * M_PI * hz * i / kRate)));
  }
  return std::make_shared<engine::AudioClip>("Tone", std::move(p));
}

// Stretches of the recording louder than a whisper, as [first, last) sample ranges.
std::vector<std::pair<size_t, size_t>> SoundingParts(const std::vector<int16_t>& s) {
  std::vector<std::pair<size_t, size_t>> parts;
  const size_t window = 441;  // 10 ms
  bool on = false;
  for (size_t at = 0; at + window <= s.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
    const bool loud = std::sqrt(sum / window) > 1000;
    if (loud && !on) parts.push_back({at, at + window});
    if (loud) parts.back().second = at + window;
    on = loud;
  }
  return parts;
}

// Frequency of a stretch from its rising zero crossings (the middle half, away from fades).
double Frequency(const std::vector<int16_t>& s, std::pair<size_t, size_t> part) {
  const size_t len = part.second - part.first;
  const size_t from = part.first + len / 4, to = part.second - len / 4;
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  return crossings > 1 ? (crossings - 1) * double(kRate) / double(last - first) : 0;
}

struct WaveOutput {
  fs::path dir = fs::temp_directory_path() / ("volley-wave-" + std::to_string(::getpid()));
  fs::path file = dir / "out.wav";
  WaveOutput() {
    fs::create_directories(dir);
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers = wave\nfrequency = 44100\n"
                                          "channels = mono\nsample-type = int16\n"
                                          "[wave]\nfile = "
                                       << file.string() << "\n";
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  ~WaveOutput() { fs::remove_all(dir); }
};

// Runs frames in real time for `seconds` (the wave backend mixes at the speed of a clock).
void RunFor(engine::World& w, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    w.RunFrame(1.0 / 60, engine::InputFrame{});
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

TEST(WaveRecordingTest, TheEditableSourcesPitchIsHeard) {
  WaveOutput out;
  engine::MemoryPreferenceStore store;
  {
    std::string why;
    std::shared_ptr<engine::AudioDevice> device = engine::OpenOpenAlDevice(&why);
    ASSERT_TRUE(device) << why;
    EXPECT_STREQ(device->Name(), "OpenAL Soft");
    engine::World world;
    engine::World::Scope scope(world);
    profile::GameData::SetStore(world, &store);
    engine::Audio(world).SetDevice(device);
    device.reset();  // the world holds it; it closes (and the file is finished) with the world
    audio::SFXManager& sfx = audio::SFXManager::Instance();
    sfx.audioClips["Tone"] = Sine(440, 0.3);
    RunFor(world, 0.2);
    sfx.SetPitch(1.0f);
    sfx.PlayEffect("Tone", 0, 0.05f, true);
    RunFor(world, 0.6);
    sfx.SetPitch(1.5f);
    sfx.PlayEffect("Tone", 0, 0.05f, true);
    RunFor(world, 0.6);
    ASSERT_EQ(sfx.Plays().size(), 2u);
    EXPECT_FLOAT_EQ(sfx.Plays()[1].pitch, 1.5f);
  }
  std::ifstream in(out.file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto pcm = engine::DecodeWav(bytes.str());
  ASSERT_TRUE(pcm) << "no readable recording at " << out.file;
  ASSERT_EQ(pcm->channels, 1);
  ASSERT_EQ(pcm->sampleRate, kRate);
  auto parts = SoundingParts(pcm->samples);
  ASSERT_EQ(parts.size(), 2u) << "the two plays, apart";
  const double first = Frequency(pcm->samples, parts[0]);
  const double second = Frequency(pcm->samples, parts[1]);
  EXPECT_NEAR(first, 440, 440 * 0.02);
  EXPECT_NEAR(second, 660, 660 * 0.02);
  // At pitch 1.5 the clip also plays in two thirds of the time.
  const double ratio =
      double(parts[1].second - parts[1].first) / (parts[0].second - parts[0].first);
  EXPECT_NEAR(ratio, 2.0 / 3.0, 0.12);
}

TEST(WaveRecordingTest, NoOutputDeviceMeansNoDevice) {
  // In a fresh process of its own (OpenAL reads its settings once per process): with no
  // backend that exists, opening fails instead of hanging, and says why.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        ::setenv("ALSOFT_CONF", "/nonexistent/alsoft.conf", 1);
        std::string why;
        const bool none = !engine::OpenOpenAlDevice(&why) && !why.empty();
        std::exit(none ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
