/*
 * Expands a 64-bit seed into four state words, steps them, and maps raw draws to ranges. Each raw
 * draw advances the state, so the number of earlier draws decides what a later one gives.
 */
#include "engine/math/Random.h"

namespace engine {
namespace {

uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t a = SplitMix(seed);
  uint64_t b = SplitMix(seed);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::Next() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  // An empty range takes no draw and leaves the state as it was.
  if (b <= a) return a;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw unbiased (Lemire's threshold).
  uint32_t threshold = (0u - span) % span;
  // For a span of 6 the threshold is 4: raw values 0 to 3 are redrawn, and the 4294967292 left
  // divide evenly among six remainders.
  uint32_t r;
  do {
    r = Next();
  } while (r < threshold);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
  // 24 bits map exactly onto float steps; dividing by 2^24 - 1 reaches both ends.
  float u = static_cast<float>(Next() >> 8) / 16777215.0f;
  return a + (b - a) * u;
}

}  // namespace engine
