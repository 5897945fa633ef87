#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Ages are sums of rounded frame times: within this of the lifetime counts as reached.
constexpr float kEps = 1e-5f;
}  // namespace

void ParticleSystem::Play() {
  emitting_ = true;
  played_ = true;
  elapsed_ = 0;
  rateEmitted_ = 0;
  // Room for a whole pass up front, so emission does not grow the list frame by frame.
  float byRate = std::clamp(rate * duration, 0.0f, 1e6f);
  int pass = std::max(burst, 0) + static_cast<int>(std::ceil(byRate));
  particles_.reserve(static_cast<size_t>(std::clamp(pass, 0, std::max(maxParticles, 0))));
  Emit(burst);
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Emit(int count) {
  // In a world that shows no effects a system runs its course without particles.
  if (const World* w = GetWorld(); w && !w->EffectsShown()) return;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // Every draw is taken whatever the settings, so a seed gives the same sequence.
    float x = random_.Range(-0.5f, 0.5f) * shapeSize.x;
    float y = random_.Range(-0.5f, 0.5f) * shapeSize.y;
    float angle = random_.Range(0.0f, 360.0f) * kDegToRad;
    float speed = random_.Range(startSpeed.min, startSpeed.max);
    p.position = Vec2{x, y};
    p.velocity = Vec2{std::cos(angle) * speed, std::sin(angle) * speed};
    p.size = random_.Range(startSize.min, startSize.max);
    p.color = startColor;
    p.startAlpha = startColor.a;
    p.rotation = startRotation;
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  // An effect switched off is gone; it starts afresh when shown again.
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Update() {
  const FrameTime& t = GetWorld()->Time();
  Simulate(static_cast<float>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime));
  if (destroyWhenStopped && played_ && !IsAlive()) GetNode()->Destroy();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float life = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 0;
    p.color.a = p.startAlpha * life;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age + kEps >= p.lifetime; });

  if (!emitting_) return;
  elapsed_ += dt;
  // Counted from the pass start rather than summed per frame, so rounding never loses one.
  float emitTime = std::min(elapsed_, std::max(duration, 0.0f));
  int due = static_cast<int>(std::floor(rate * emitTime + 1e-4f)) - rateEmitted_;
  if (due > 0) {
    rateEmitted_ += due;
    Emit(due);
  }
  if (elapsed_ + kEps < duration) return;
  if (loop && duration > 0) {
    elapsed_ = std::fmod(elapsed_, duration);
    rateEmitted_ = 0;
    Emit(burst);
  } else {
    emitting_ = false;
  }
}

}  // namespace engine
