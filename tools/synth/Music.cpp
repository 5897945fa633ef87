// The two music tracks: eight bars each, written as notes on a beat grid and played by the
// instruments of Synth.h. Every note ends before the last sample, so the loop is seamless.
#include <cmath>

#include "Effects.h"

namespace synth {
namespace {

struct Note_ {
  double beat;    ///< start, in beats from the start of the track
  double length;  ///< in beats
  double midi;
};

struct Song {
  double bpm;
  int bars;
  std::vector<std::vector<double>> chords;  ///< one per bar
  std::vector<double> bass;                 ///< root per bar
  std::vector<Note_> melody;
  bool driving;  ///< eighth-note bass and a full beat (the game track)
};

// Melody notes given bar by bar as (length in beats, midi) pairs; midi 0 is a rest.
std::vector<Note_> Phrase(const std::vector<std::vector<std::pair<double, double>>>& bars) {
  std::vector<Note_> out;
  double beat = 0;
  for (size_t b = 0; b < bars.size(); ++b) {
    beat = 4.0 * static_cast<double>(b);
    for (auto [len, midi] : bars[b]) {
      if (midi > 0) out.push_back({beat, len, midi});
      beat += len;
    }
  }
  return out;
}

Track Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double bar = 4 * beat;
  Track t(bar * song.bars);
  const std::vector<double> pad = {1.0, 0.3, 0.12, 0.05};
  const std::vector<double> bell = {1.0, 0.0, 0.3, 0.0, 0.1};
  const std::vector<double> bassTone = {1.0, 0.35, 0.1};
  uint32_t seed = 1000;
  for (int b = 0; b < song.bars; ++b) {
    const double at = b * bar;
    // Pad chord: slow attack, released before the bar ends.
    for (double n : song.chords[b]) {
      t.Tone(at, bar - 0.02, Note(n), Note(n) * 1.0015, Envelope{0.25, 2.0, 0.6, 0.3}, 0.11, pad);
      t.Tone(at, bar - 0.02, Note(n) * 0.998, Note(n) * 0.998, Envelope{0.3, 2.0, 0.6, 0.3}, 0.07,
             {1.0});
    }
    // Bass.
    const double root = Note(song.bass[b]);
    const int pulses = song.driving ? 8 : 2;
    for (int p = 0; p < pulses; ++p) {
      const double len = bar / pulses;
      t.Tone(at + p * len, len * 0.9, root, root,
             Envelope{0.01, song.driving ? 0.18 : 0.6, 0.2, 0.05}, song.driving ? 0.28 : 0.32,
             bassTone);
    }
    // Arpeggio of the chord an octave up, in eighths, quietly.
    for (int e = 0; e < 8; ++e) {
      const std::vector<double>& c = song.chords[b];
      const double n = c[static_cast<size_t>(e) % c.size()] + 12;
      t.Tone(at + e * beat / 2, beat / 2 - 0.01, Note(n), Note(n), Envelope{0.004, 0.08, 0, 0.03},
             song.driving ? 0.07 : 0.06, bell);
    }
    // Percussion.
    for (int q = 0; q < 4; ++q) {
      const double qt = at + q * beat;
      if (song.driving || q % 2 == 0)
        t.Tone(qt, 0.22, 140, 45, Envelope{0.002, 0.07, 0, 0.03}, song.driving ? 0.55 : 0.35,
               {1.0});
      if (song.driving && q % 2 == 1)
        t.NoiseBurst(qt, 0.18, 2500, false, Envelope{0.002, 0.06, 0, 0.03}, 0.3, seed++);
      for (int h = 0; h < 2; ++h)
        if (song.driving || h == 1)
          t.NoiseBurst(qt + h * beat / 2, 0.05, 0, true, Envelope{0.001, 0.015, 0, 0.01},
                       song.driving ? 0.12 : 0.07, seed++);
    }
  }
  for (const Note_& n : song.melody) {
    const double len = n.length * beat;
    const double f = Note(n.midi);
    t.Add(n.beat * beat, len - 0.01, Envelope{0.006, 0.35, 0.25, 0.06}, 0.3,
          [f, phase = 0.0](double s) mutable {
            // A bell with a gentle vibrato after the attack.
            const double vib = 1 + 0.003 * std::sin(2 * kPi * 5 * s) * std::min(1.0, s * 4);
            phase += 2 * kPi * f * vib / kRate;
            return std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.08 * std::sin(5 * phase);
          });
  }
  return t;
}

}  // namespace

Track MenuMusic() {
  Song s;
  s.bpm = 96;
  s.bars = 8;
  s.chords = {{60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67},
              {60, 64, 67}, {60, 64, 69}, {62, 65, 69}, {59, 62, 67}};
  s.bass = {36, 45, 41, 43, 36, 45, 38, 43};
  s.melody = Phrase({{{1, 76}, {1, 79}, {1, 81}, {1, 79}},
                     {{1.5, 76}, {0.5, 74}, {2, 72}},
                     {{1, 69}, {1, 72}, {1, 74}, {1, 77}},
                     {{1.5, 76}, {0.5, 74}, {2, 74}},
                     {{1, 76}, {1, 79}, {1, 84}, {1, 83}},
                     {{1.5, 81}, {0.5, 79}, {2, 76}},
                     {{1, 77}, {1, 76}, {1, 74}, {1, 69}},
                     {{1, 71}, {1, 74}, {1.5, 67}, {0.5, 0}}});
  s.driving = false;
  return Render(s);
}

Track GameMusic() {
  Song s;
  s.bpm = 120;
  s.bars = 8;
  s.chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
              {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}};
  s.bass = {45, 41, 48, 43, 45, 41, 43, 40};
  s.melody = Phrase({{{0.5, 69}, {0.5, 72}, {0.5, 76}, {0.5, 81}, {1, 79}, {1, 76}},
                     {{0.5, 77}, {0.5, 76}, {1, 72}, {1, 69}, {1, 72}},
                     {{0.5, 76}, {0.5, 79}, {1, 84}, {0.5, 83}, {0.5, 79}, {1, 76}},
                     {{1, 74}, {1, 79}, {1, 83}, {0.5, 81}, {0.5, 79}},
                     {{1, 81}, {0.5, 76}, {0.5, 81}, {1, 84}, {1, 83}},
                     {{0.5, 81}, {0.5, 79}, {1, 77}, {1, 72}, {1, 77}},
                     {{1, 79}, {0.5, 74}, {0.5, 79}, {1, 83}, {1, 86}},
                     {{1, 83}, {1, 80}, {1.5, 76}, {0.5, 0}}});
  s.driving = true;
  return Render(s);
}

}  // namespace synth
