/*
 * Builds sounds by adding notes into a buffer of doubles and converting the sum to 16-bit samples
 * at the end. Tone and NoiseBurst only supply a function of time; Add does the placing, shaping
 * and summing, and calls that function in time order, which their running phase and filter state
 * depend on. Levels may pass 1 while mixing, because ToPcm rescales the finished track.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

double Note(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double Noise::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Maps 1..2^32-1 to just inside -1..1. The state must never be 0, where xorshift would stay
  // stuck; the constructor replaces a zero seed with 1.
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double Envelope::At(double t, double length) const {
  // Past this check t is at least 0 and length - t is above 0, so an attack or release of 0 skips
  // its ramp and is never a divisor.
  if (t < 0 || t >= length) return 0;
  double level;
  if (t < attack) {
    level = t / attack;
  } else {
    level = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
  }
  const double toEnd = length - t;
  if (toEnd < release) level *= toEnd / release;
  return level;
}

Track::Track(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.0) {}

void Track::Add(double start, double length, const Envelope& env, double gain,
                const std::function<double(double)>& fn) {
  const long first = std::lround(start * kRate);
  const long count = std::lround(length * kRate);
  for (long i = 0; i < count; ++i) {
    const long at = first + i;
    // Parts of a note outside the track are dropped without calling fn.
    if (at < 0 || at >= static_cast<long>(samples_.size())) continue;
    const double t = static_cast<double>(i) / kRate;
    samples_[at] += gain * env.At(t, length) * fn(t);
  }
}

void Track::Tone(double start, double length, double f0, double f1, const Envelope& env,
                 double gain, const std::vector<double>& harmonics) {
  double phase = 0;
  double lastT = 0;
  const double ratio = f1 / f0;
  Add(start, length, env, gain, [&](double t) {
    const double f = f0 * std::pow(ratio, t / length);
    // Sums the phase in small steps, since multiplying a moving f by the whole elapsed time would
    // bend the pitch away from f.
    phase += 2 * kPi * f * (t - lastT);
    lastT = t;
    double v = 0;
    for (size_t h = 0; h < harmonics.size(); ++h) {
      // Harmonics above the audible band would only alias.
      if (f * static_cast<double>(h + 1) > 16000) break;
      v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
    }
    return v;
  });
}

void Track::NoiseBurst(double start, double length, double cutoff, bool highPass,
                       const Envelope& env, double gain, uint32_t seed) {
  Noise noise(seed);
  double low = 0;
  const double a = cutoff > 0 ? 1.0 - std::exp(-2 * kPi * cutoff / kRate) : 1.0;
  Add(start, length, env, gain, [&](double) {
    const double white = noise.Next();
    low += a * (white - low);
    return highPass ? white - low : low;
  });
}

void Track::Mix(const Track& other, double start, double gain) {
  const long first = std::lround(start * kRate);
  for (size_t i = 0; i < other.samples_.size(); ++i) {
    const long at = first + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(samples_.size()))
      samples_[at] += gain * other.samples_[i];
  }
}

engine::Pcm Track::ToPcm(double peak, double maxRms) const {
  double max = 0, sum = 0;
  for (double s : samples_) {
    max = std::max(max, std::abs(s));
    sum += s * s;
  }
  const double rms = samples_.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples_.size()));
  // Takes the smaller gain: with max 2, rms 0.5 and limits 0.85 and 0.28 it is min(0.425, 0.56) =
  // 0.425. A silent or empty track gets 0, which avoids dividing by zero.
  const double scale = max > 0 ? std::min(peak / max, maxRms / rms) : 0;
  engine::Pcm pcm;
  pcm.sampleRate = kRate;
  pcm.channels = 1;
  pcm.samples.resize(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i)
    pcm.samples[i] =
        static_cast<int16_t>(std::lround(std::clamp(samples_[i] * scale, -1.0, 1.0) * 32767));
  if (!pcm.samples.empty()) {
    pcm.samples.front() = 0;
    pcm.samples.back() = 0;
  }
  return pcm;
}

}  // namespace synth
