// The sound effects, one short function each. Every clip is peak-normalised by the caller.
#include "Effects.h"

#include <cmath>

namespace synth {
namespace {

// Timbres as harmonic amplitudes.
const std::vector<double> kBell = {1.0, 0.0, 0.35, 0.0, 0.12, 0.0, 0.05};
const std::vector<double> kSoft = {1.0, 0.25, 0.08};
const std::vector<double> kBright = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14};  // saw-like
// Tone reads entry h as harmonic h + 1, so the zeros drop harmonics 2, 4 and 6 and leave only odd
// ones.
const std::vector<double> kHollow = {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};    // square-like

// Sustain is 0, so the note dies away by itself: about 37% of the full level is left `decay`
// seconds after the 4 ms attack. The release is the tail of the note's own length, not extra time
// after it.
Envelope Pluck(double decay, double release = 0.02) {
  return Envelope{0.004, decay, 0, release};
}

// A knock: a tone over the whole clip, gliding from `from` to `to`, struck with a burst of
// noise (low-passed at `cutoff`, or a hiss) at its start.
struct KnockTone {
  double seconds, from, to;
  Envelope env;
  double gain;
  std::vector<double> timbre;
};
struct KnockNoise {
  double seconds, cutoff;
  bool hiss;
  Envelope env;
  double gain;
  uint32_t seed;
};
// Callers fill both structs by position, so reordering their fields changes the sounds.
Track Knocked(const KnockTone& tone, const KnockNoise& noise) {
  Track t(tone.seconds);
  t.Tone(0, tone.seconds, tone.from, tone.to, tone.env, tone.gain, tone.timbre);
  t.NoiseBurst(0, noise.seconds, noise.cutoff, noise.hiss, noise.env, noise.gain, noise.seed);
  return t;
}

Track StageStart() {
  Track t(0.75);
  const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // Each note starts 90 ms after the last and is shortened by the same amount, so all four end
  // with the track: the last starts at 0.27 s and lasts 0.48 s.
  for (int i = 0; i < 4; ++i)
    t.Tone(i * 0.09, 0.75 - i * 0.09, Note(notes[i]), Note(notes[i]), Pluck(0.22, 0.08),
           i == 3 ? 1.0 : 0.7, kBell);
  return t;
}

// The run's last note sounds from 0.33 to 0.63 s, overlapping the chord that enters at 0.46 s and
// ends with the track.
Track StageWin() {
  Track t(1.5);
  const double run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i)
    t.Tone(i * 0.11, 0.3, Note(run[i]), Note(run[i]), Pluck(0.12, 0.05), 0.7, kSoft);
  // The final chord rings out.
  for (double n : {72.0, 76.0, 79.0, 84.0})
    t.Tone(0.46, 1.04, Note(n), Note(n) * 1.002, Envelope{0.01, 0.45, 0, 0.2}, 0.45, kBell);
  return t;
}

Track StageLose() {
  Track t(1.4);
  const double notes[] = {67, 66, 65};  // G4 F#4 F4, then a long E4
  // Notes last 0.3 s but start 0.26 s apart, so each fades under the next one's attack; the long
  // E4 keeps the same spacing at 0.78 s.
  for (int i = 0; i < 3; ++i)
    t.Tone(i * 0.26, 0.3, Note(notes[i]), Note(notes[i]), Envelope{0.01, 0.2, 0.3, 0.06}, 0.6,
           kHollow);
  t.Add(0.78, 0.62, Envelope{0.01, 0.35, 0.2, 0.2}, 0.6, [](double s) {
    const double f = Note(64) * (1 + 0.006 * std::sin(2 * kPi * 5.5 * s));  // a sad wobble
    return std::sin(2 * kPi * f * s) + 0.2 * std::sin(6 * kPi * f * s);
  });
  return t;
}

Track WallHit() {
  return Knocked({0.09, 420, 260, Pluck(0.025, 0.01), 1.0, kSoft},
                 {0.03, 3000, false, Pluck(0.006, 0.005), 0.25, 11});
}

Track BlockHitSpark() {
  return Knocked({0.07, 2400, 2000, Pluck(0.015, 0.01), 0.6, kSoft},
                 {0.04, 0, true, Pluck(0.008, 0.005), 0.35, 23});
}

Track BlockHit() {
  return Knocked({0.12, 720, 560, Pluck(0.03, 0.015), 1.0, {1.0, 0.0, 0.2}},
                 {0.05, 1800, false, Pluck(0.01, 0.01), 0.35, 37});
}

Track Destroy() {
  Track t(0.32);
  t.Tone(0, 0.32, Note(81), Note(81) * 1.06, Pluck(0.09, 0.05), 0.8, kBell);      // A5
  t.Tone(0.015, 0.3, Note(88), Note(88) * 1.06, Pluck(0.07, 0.05), 0.45, kBell);  // E6
  t.NoiseBurst(0, 0.04, 0, true, Pluck(0.008, 0.01), 0.2, 41);
  return t;
}

Track Dynamite() {
  Track t(1.0);
  t.Tone(0, 1.0, 90, 38, Envelope{0.004, 0.22, 0, 0.1}, 1.0, kSoft);
  // A gain above 1 does not clip here, since the track holds doubles and is scaled only on
  // conversion.
  t.NoiseBurst(0, 1.0, 900, false, Envelope{0.003, 0.25, 0, 0.15}, 1.2, 53);
  t.NoiseBurst(0, 0.15, 0, true, Pluck(0.03, 0.02), 0.3, 59);
  return t;
}

Track Danger() {
  Track t(0.5);
  // Sustain 0.5 makes the level fall towards half, not zero, so the beep holds until its release.
  Envelope beep{0.008, 0.25, 0.5, 0.04};  // soft edges
  const std::vector<double> horn = {1.0, 0.3, 0.25, 0.08, 0.05};
  t.Tone(0, 0.2, Note(78), Note(78), beep, 0.5, horn);      // F#5
  t.Tone(0.24, 0.24, Note(74), Note(74), beep, 0.5, horn);  // D5
  return t;
}

Track GetItem() {
  Track t(0.32);
  t.Tone(0, 0.32, Note(79), Note(91), Pluck(0.12, 0.06), 0.8, kBell);  // G5 up to G6
  t.Tone(0.06, 0.24, Note(86), Note(86), Pluck(0.08, 0.05), 0.35, kBell);
  return t;
}

Track Laser() {
  Track t(0.32);
  t.Tone(0, 0.32, 1800, 260, Envelope{0.003, 0.12, 0, 0.05}, 0.7, kBright);
  // Starts 10 Hz above the first sweep and ends 2 Hz above it, so the two beat against each other
  // more slowly as they fall.
  t.Tone(0, 0.32, 1810, 262, Envelope{0.003, 0.12, 0, 0.05}, 0.4, kSoft);
  return t;
}

Track Endmove() {
  Track t(0.4);
  // The noise state and filter memory live in the closure, so it relies on Add calling it once per
  // sample, in time order.
  t.Add(0, 0.4, Envelope{0.12, 0.12, 0, 0.1}, 0.7,
        [noise = Noise(67), low = 0.0](double s) mutable {
          // A breath of noise whose colour falls: a whoosh.
          const double cutoff = 4000 - 8000 * s;
          // The cutoff falls from 4000 Hz to 800 Hz at 0.4 s, so the 300 Hz floor matters only if
          // the note is lengthened past about 0.46 s. Without it the cutoff would then go on to
          // reach zero and turn negative.
          const double a = 1.0 - std::exp(-2 * kPi * std::max(300.0, cutoff) / kRate);
          low += a * (noise.Next() - low);
          return low;
        });
  t.Tone(0.02, 0.36, Note(76), Note(64), Envelope{0.02, 0.15, 0, 0.08}, 0.35, kSoft);
  return t;
}

Track ReadyShock() {
  Track t(0.55);
  t.Add(0, 0.55, Envelope{0.05, 0.3, 0.4, 0.08}, 0.7, [phase = 0.0](double s) mutable {
    const double f = 220 * std::pow(4.0, s / 0.55);  // two octaves up
    // The step of 1 / kRate assumes one call per sample; summing it keeps the wave continuous
    // while f climbs.
    phase += 2 * kPi * f / kRate;
    return std::sin(phase + 2.2 * std::sin(phase * 3.01));  // a buzzing FM tone
  });
  t.Tone(0.35, 0.2, Note(96), Note(96), Pluck(0.05, 0.04), 0.3, kBell);
  return t;
}

Track Coin() {
  Track t(0.36);
  // With sustain 1 the decay term is multiplied by zero, so the level stays full until the 10 ms
  // release, which begins just as the next note enters at 0.07 s.
  t.Tone(0, 0.08, Note(83), Note(83), Envelope{0.003, 1, 1, 0.01}, 0.6, kSoft);  // B5
  t.Tone(0.07, 0.29, Note(88), Note(88), Pluck(0.11, 0.08), 0.7, kSoft);         // E6
  return t;
}

Track Score3() {
  Track t(0.6);
  const double notes[] = {84, 88, 91};  // C6 E6 G6
  for (int i = 0; i < 3; ++i)
    t.Tone(i * 0.09, 0.6 - i * 0.09, Note(notes[i]), Note(notes[i]), Pluck(0.16, 0.08), 0.6, kBell);
  return t;
}

Track BoxOpen() {
  Track t(0.7);
  t.Tone(0, 0.18, 140, 110, Pluck(0.06, 0.03), 0.8, kSoft);  // the lid
  t.NoiseBurst(0, 0.1, 1200, false, Pluck(0.03, 0.02), 0.4, 71);
  // Five notes climb in minor thirds, 86 to 98, starting 60 ms apart. Each is 50 ms shorter than
  // the one before, so they end between 0.62 and 0.66 s, inside the track.
  for (int i = 0; i < 5; ++i) {
    const double n = 86 + 3 * i;
    t.Tone(0.12 + i * 0.06, 0.5 - i * 0.05, Note(n), Note(n), Pluck(0.1, 0.05), 0.35, kBell);
  }
  return t;
}

Track CoinIn() {
  Track t(0.14);
  t.Tone(0, 0.14, Note(95), Note(95), Pluck(0.04, 0.03), 0.7, kSoft);  // B6
  t.Tone(0, 0.14, Note(100), Note(100), Pluck(0.03, 0.03), 0.3, kSoft);
  return t;
}

Track Item() {
  Track t(0.18);
  t.Tone(0, 0.18, Note(79), Note(84), Pluck(0.05, 0.04), 0.8, kBell);  // G5 up to C6
  return t;
}

Track Put() {
  return Knocked({0.14, 260, 180, Pluck(0.035, 0.02), 1.0, kSoft},
                 {0.04, 1500, false, Pluck(0.01, 0.01), 0.3, 83});
}

Track Button() {
  Track t(0.05);
  t.Tone(0, 0.05, 1500, 1100, Pluck(0.012, 0.008), 0.8, kSoft);
  return t;
}

Track Star() {
  Track t(0.42);
  t.Tone(0, 0.42, Note(88), Note(88), Pluck(0.12, 0.08), 0.7, kBell);
  // Enters 50 ms late and is 50 ms shorter, so both notes end with the clip.
  t.Tone(0.05, 0.37, Note(95), Note(95), Pluck(0.09, 0.08), 0.4, kBell);
  t.NoiseBurst(0, 0.06, 0, true, Pluck(0.015, 0.02), 0.12, 97);
  return t;
}

Track Pop() {
  Track t(0.1);
  t.Tone(0, 0.1, 500, 900, Pluck(0.025, 0.015), 1.0, kSoft);
  return t;
}

}  // namespace

// main uses the name as the WAV file name, so it must be unique or a later clip would overwrite an
// earlier one. Nothing is synthesised until make is called.
std::vector<Effect> Effects() {
  return {
      {"StageStart", StageStart},
      {"StageWin", StageWin},
      {"StageLose", StageLose},
      {"WallHit", WallHit},
      {"BlockHitSpark", BlockHitSpark},
      {"BlockHit", BlockHit},
      {"Destroy", Destroy},
      {"Dynamite", Dynamite},
      {"Danger", Danger},
      {"GetItem", GetItem},
      {"Laser", Laser},
      {"Endmove", Endmove},
      {"ReadyShock", ReadyShock},
      {"Coin", Coin},
      {"Score3", Score3},
      {"BoxOpen", BoxOpen},
      {"CoinIn", CoinIn},
      {"Item", Item},
      {"Put", Put},
      {"Button", Button},
      {"Star", Star},
      {"Pop", Pop},
  };
}

}  // namespace synth
