// Seedable random draws with the game's conventions: integers over [a, b), reals over [a, b].
// The generator and the mapping to ranges are our own so that a seed gives the same draws
// on every platform and standard library. Each world owns the generator its game draws from
// (World::Rng).
#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// A small, fast, seedable generator (xoshiro128**).
class Random {
 public:
  explicit Random(uint64_t seed = 0x5EEDu) { Seed(seed); }

  void Seed(uint64_t seed);
  /// Integer uniformly drawn from [a, b); returns a when b <= a.
  int Range(int a, int b);
  /// Real uniformly drawn from the closed range [a, b].
  float Range(float a, float b);
  /// Raw 32 random bits.
  uint32_t Next();

  /// The generator's whole state (replays record it), and setting it back.
  std::array<uint32_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void SetState(const std::array<uint32_t, 4>& s) {
    for (int i = 0; i < 4; ++i) s_[i] = s[i];
  }

 private:
  uint32_t s_[4];
};

}  // namespace engine
