// A minimal particle system: a burst of particles when it plays and, optionally, a steady
// rate while it emits, flying out in random directions from a point or a rectangle, pulled
// by gravity and fading out over their lifetime. The renderer draws Particles(); the system
// draws its randomness from its own seeded generator, so a seed gives the same effect.
// A one-shot effect sets destroyWhenStopped: its node goes once emission has ended and the
// last particle has died (deleted at the end of that frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Particle.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "engine/ui/Image.h"

namespace engine {

/// A closed range of floats drawn uniformly.
struct ParticleRange {
  float min = 0;
  float max = 0;
};

/// Emits and moves particles in its node's local frame.
class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  ParticleSystem() = default;

  Color startColor{1, 1, 1, 1};
  ParticleRange startSize{10, 10};      ///< local units
  ParticleRange startSpeed{100, 100};   ///< local units per second
  float startRotation = 0;              ///< degrees
  float lifetime = 1;                   ///< seconds each particle lives
  int burst = 10;                       ///< particles emitted at once when a pass starts
  float rate = 0;                       ///< particles per second while emitting
  float duration = 1;                   ///< seconds one pass of emission lasts
  bool loop = false;                    ///< start another pass (with its burst) after each one
  bool playOnEnable = true;             ///< play whenever the node becomes active
  Vec2 gravity{0, 0};                   ///< acceleration, local units per second squared
  Vec2 shapeSize{0, 0};                 ///< particles start anywhere in this centred rectangle
  int maxParticles = 1000;              ///< emission stops while this many are alive
  std::string sprite;                   ///< sprite drawn per particle; "" = a circle
  ImageStyle style = ImageStyle::Flat;  ///< the finish of a circle (a glow fades out)
  int order = 0;                        ///< draw order among siblings (higher on top)
  bool useUnscaledTime = false;         ///< advance with real time, also while the game is paused
  bool destroyWhenStopped = false;      ///< destroy the node once stopped with no particles left

  /// Reseeds the generator: the same seed and settings give the same particles.
  void SetSeed(uint64_t seed) {
    seed_ = seed;
    random_.Seed(seed);
  }
  uint64_t Seed() const { return seed_; }

  /// Starts emitting from the beginning of a pass (its burst is emitted at once).
  void Play();
  /// Stops emitting; the live particles finish their lives.
  void Stop();
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits count particles now (within maxParticles).
  void Emit(int count);
  /// Emission is running.
  bool IsPlaying() const { return emitting_; }
  /// Emission is running or some particle is still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }

  /// The live particles, oldest first.
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Simulate(float dt);

  std::vector<Particle> particles_;
  Random random_{0x5EEDu};
  uint64_t seed_ = 0x5EEDu;
  float elapsed_ = 0;    ///< seconds into the current pass
  int rateEmitted_ = 0;  ///< particles the rate has emitted in this pass
  bool emitting_ = false;
  bool played_ = false;  ///< has played at least once (only then can it destroy itself)
};

}  // namespace engine
