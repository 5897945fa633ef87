// The building blocks of the game's sounds: a mono float track at 44.1 kHz that notes are
// mixed into, a few instruments (each note shaped by an envelope that starts and ends at
// zero, so nothing clicks), seeded noise and the final normalisation to 16-bit samples.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Note(double midi);

/// Deterministic white noise in -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next();

 private:
  uint32_t state_;
};

/// Attack, hold and decay: rises linearly over `attack`, then falls exponentially with time
/// constant `decay`; the last `release` seconds of the note fade linearly to exactly 0.
struct Envelope {
  double attack = 0.005;
  double decay = 0.3;
  double sustain = 0;  ///< level the decay falls towards (0..1)
  double release = 0.01;
  double At(double t, double length) const;
};

/// A mono track being mixed.
class Track {
 public:
  explicit Track(double seconds);
  double Seconds() const { return static_cast<double>(samples_.size()) / kRate; }
  /// Adds fn(t) for t in [0, length) seconds from `start`, shaped by the envelope, times gain.
  void Add(double start, double length, const Envelope& env, double gain,
           const std::function<double(double)>& fn);
  /// A tone whose frequency moves from f0 to f1 (exponentially) over the note, made of the
  /// given harmonic amplitudes (1 = the fundamental only).
  void Tone(double start, double length, double f0, double f1, const Envelope& env, double gain,
            const std::vector<double>& harmonics = {1.0});
  /// Noise through a one-pole low-pass (cutoff in Hz; 0 keeps it white) and, if highPass is
  /// set, with the low part taken away (a hiss).
  void NoiseBurst(double start, double length, double cutoff, bool highPass, const Envelope& env,
                  double gain, uint32_t seed);
  /// Mixes another track in at a time offset.
  void Mix(const Track& other, double start, double gain);
  /// Scales to the given peak (0..1), or lower when the sound would then be louder on
  /// average (root mean square) than maxRms, and converts; the first and last samples are 0.
  engine::Pcm ToPcm(double peak, double maxRms = 0.28) const;

  std::vector<double>& Samples() { return samples_; }

 private:
  std::vector<double> samples_;
};

}  // namespace synth
