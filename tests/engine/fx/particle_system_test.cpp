// Particle system: bursts, lifetimes and fading, steady rate and loops, seeded repeatability,
// scaled and real time, and one-shot effects that remove their node when done.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {
namespace {

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.RunFrame(1.0 / 60, InputFrame{});
}

// A system on a new node, configured before the node goes live (as a template would be).
template <class Setup>
ParticleSystem* AddSystem(World& w, Setup setup) {
  auto node = std::make_unique<Node>("Effect");
  auto* ps = node->AddComponent<ParticleSystem>();
  setup(*ps);
  w.SceneRoot().AddChild(std::move(node));
  return ps;
}

// A system that waits for Play().
ParticleSystem* MakeSystem(World& w) {
  return AddSystem(w, [](ParticleSystem& ps) { ps.playOnEnable = false; });
}

TEST(ParticleSystemTest, BurstLivesForItsLifetimeAndFades) {
  World w;
  auto* ps = MakeSystem(w);
  ps->burst = 12;
  ps->lifetime = 0.5f;
  ps->duration = 0.5f;
  ps->startColor = Color{1, 0.5f, 0, 0.8f};
  ps->Play();
  ASSERT_EQ(ps->Particles().size(), 12u);
  Frames(w, 15);
  for (const Particle& p : ps->Particles()) {
    EXPECT_NEAR(p.color.a, 0.4f, 1e-4);  // half its life left
    EXPECT_EQ(p.color.r, 1);
    EXPECT_NEAR(p.position.Length(), 100 * 0.25f, 1e-3);  // default speed 100
  }
  Frames(w, 14);
  EXPECT_EQ(ps->Particles().size(), 12u);
  Frames(w, 1);  // 30 frames: 0.5 s
  EXPECT_TRUE(ps->Particles().empty());
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, RateAndLoopEmitOverTime) {
  World w;
  struct Case {
    int burst;
    float rate;
    bool loop;
    int frames;
    size_t expect;
  } cases[] = {
      {0, 60, false, 30, 30},  // one particle a frame for the 0.5 s pass
      {0, 60, false, 60, 30},  // then emission ends
      {5, 0, true, 60, 15},    // a burst at each pass start: 0, 0.5, 1 s
      {3, 30, false, 60, 18},  // burst plus rate over the pass
      {5, 0, false, 120, 5},   // a single burst
  };
  for (auto& c : cases) {
    auto* ps = MakeSystem(w);
    ps->burst = c.burst;
    ps->rate = c.rate;
    ps->loop = c.loop;
    ps->duration = 0.5f;
    ps->lifetime = 100;
    ps->Play();
    Frames(w, c.frames);
    EXPECT_EQ(ps->Particles().size(), c.expect) << c.burst << " " << c.rate << " " << c.frames;
    EXPECT_EQ(ps->IsPlaying(), c.loop);
    ps->GetNode()->Destroy();
  }
}

TEST(ParticleSystemTest, SameSeedGivesSameParticles) {
  World w;
  auto make = [&](uint64_t seed) {
    auto* ps = MakeSystem(w);
    ps->SetSeed(seed);
    ps->startSpeed = {50, 150};
    ps->startSize = {4, 12};
    ps->shapeSize = {190, 190};
    ps->gravity = {0, -300};
    ps->Play();
    return ps;
  };
  auto *a = make(7), *b = make(7), *c = make(8);
  Frames(w, 10);
  ASSERT_EQ(a->Particles().size(), b->Particles().size());
  bool differs = false;
  for (size_t i = 0; i < a->Particles().size(); ++i) {
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_EQ(a->Particles()[i].size, b->Particles()[i].size);
    differs |= a->Particles()[i].position != c->Particles()[i].position;
    EXPECT_LE(std::abs(a->Particles()[i].velocity.x), 150.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(ParticleSystemTest, PausedGameFreezesScaledSystemsOnly) {
  World w;
  auto* scaled = MakeSystem(w);
  auto* unscaled = MakeSystem(w);
  unscaled->useUnscaledTime = true;
  for (auto* ps : {scaled, unscaled}) {
    ps->lifetime = 0.5f;
    ps->gravity = {0, -100};
    ps->startSpeed = {0, 0};
    ps->Play();
  }
  w.SetTimeScale(0);
  Frames(w, 15);
  EXPECT_EQ(scaled->Particles()[0].age, 0);
  EXPECT_EQ(scaled->Particles()[0].position, (Vec2{0, 0}));
  EXPECT_NEAR(unscaled->Particles()[0].velocity.y, -25, 1e-3);
  EXPECT_LT(unscaled->Particles()[0].position.y, 0);
  Frames(w, 15);
  EXPECT_TRUE(unscaled->Particles().empty());
  EXPECT_EQ(scaled->Particles().size(), 10u);
}

TEST(ParticleSystemTest, DestroyWhenStoppedRemovesTheNodeAfterTheLastParticle) {
  World w;
  auto* ps = AddSystem(w, [](ParticleSystem& ps) {
    ps.duration = 0.2f;
    ps.lifetime = 0.5f;
    ps.destroyWhenStopped = true;
  });
  Handle<Node> node(ps->GetNode());
  EXPECT_TRUE(ps->IsPlaying());  // played when enabled
  Frames(w, 29);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(node);
  Frames(w, 1);  // the particles die in this frame; the node goes at its end
  EXPECT_FALSE(node);

  // One that never played stays.
  auto* idle = MakeSystem(w);
  idle->destroyWhenStopped = true;
  Handle<Node> idleNode(idle->GetNode());
  Frames(w, 5);
  EXPECT_TRUE(idleNode);
}

// A world nobody looks at makes no particles, but its effects still run their course: a
// one-shot effect plays and removes its node as it would with particles.
TEST(ParticleSystemTest, WorldWithoutEffectsRunsSystemsWithoutParticles) {
  World w;
  w.ShowEffects(false);
  auto* ps = AddSystem(w, [](ParticleSystem& ps) {
    ps.burst = 6;
    ps.rate = 30;
    ps.duration = 0.2f;
    ps.lifetime = 0.5f;
    ps.destroyWhenStopped = true;
  });
  Handle<Node> node(ps->GetNode());
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_TRUE(ps->Particles().empty());
  Frames(w, 5);
  EXPECT_TRUE(ps->Particles().empty());
  Frames(w, 60);
  EXPECT_FALSE(node);
}

TEST(ParticleSystemTest, SwitchingTheNodeOffClearsAndOnReplays) {
  World w;
  auto* ps = AddSystem(w, [](ParticleSystem& ps) { ps.burst = 4; });
  Frames(w, 2);
  ps->GetNode()->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  ps->startColor = Color{0, 1, 1, 1};
  ps->GetNode()->SetActive(true);
  ASSERT_EQ(ps->Particles().size(), 4u);
  EXPECT_EQ(ps->Particles()[0].color, (Color{0, 1, 1, 1}));
}

}  // namespace
}  // namespace engine
