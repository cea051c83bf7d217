/*
 * Runs ParticleSimulation at a fixed 60 steps per second and checks counts, curves, motion and
 * repeatability. Puff() supplies a base effect with a single burst of 12, and each test changes
 * just the settings it examines. The calls go Play, then Step, then particleCount or
 * AppendInstances, since a burst at time 0 comes out during the first step.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSimulation.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Lifetime, speed and size have equal ends, which takes the random spread out of them and lets
// tests expect exact values.
ParticleSystemDef Puff() {
  ParticleSystemDef d;
  d.bursts = {{0.0f, 12}};
  d.rateOverTime = 0.0f;
  d.startLifetime = {0.5f, 0.5f};
  d.startSpeed = {2.0f, 2.0f};
  d.startSize = {0.4f, 0.4f};
  d.sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 3.0f}};
  d.colorOverLifetime = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
  d.startColors = {{1, 0.5f, 0.25f, 1}};
  return d;
}

// The small margin absorbs the rounding in t, so 0.25 s makes 15 steps and not 16.
void Advance(ParticleSimulation& s, float seconds) {
  for (float t = 0; t < seconds - 1e-6f; t += kDt) s.Step(kDt);
}

TEST(ParticleSimulation, BurstEmitsOnTheFirstStepAndEveryParticleDiesAfterItsLifetime) {
  ParticleSimulation s(Puff());
  EXPECT_FALSE(s.IsAlive()) << "nothing before Play";
  s.Play();
  EXPECT_TRUE(s.IsAlive());
  s.Step(kDt);
  EXPECT_EQ(s.particleCount(), 12);
  // With the first step this makes 28 steps, about 0.467 s, which is just short of the lifetime.
  Advance(s, 0.45f);
  EXPECT_EQ(s.particleCount(), 12) << "lifetime 0.5 s: all alive at 0.45 s";
  EXPECT_TRUE(s.isEmitting()) << "the one-second duration is not over, but its one burst is spent";
  Advance(s, 0.6f);
  EXPECT_EQ(s.particleCount(), 0);
  EXPECT_FALSE(s.IsAlive());
}

TEST(ParticleSimulation, SizeAndColourFollowTheirCurvesOverLife) {
  ParticleSimulation s(Puff());
  s.Play();
  s.Step(kDt);
  Advance(s, 0.25f);  // born in the first step, half of the 0.5 s life gone now
  std::vector<ParticleInstance> out;
  s.AppendInstances(out);
  ASSERT_EQ(out.size(), 12u);
  for (const ParticleInstance& p : out) {
    // Halfway through life the size curve from 1 to 3 gives 2. One step more or less would shift
    // alpha by 0.033, beyond the tolerance, so the step of birth must not age the particle.
    EXPECT_NEAR(p.size, 0.4f * 2.0f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f) << "start colour times the white of the curve";
  }
}

TEST(ParticleSimulation, MotionFollowsSpeedGravityAndTheEmitter) {
  ParticleSystemDef d = Puff();
  d.shape = ParticleShape::Point;
  d.gravity = {0, -10, 0};
  ParticleSimulation s(d);
  s.SetEmitter({5, 1, 2});
  s.Play();
  s.Step(kDt);
  std::vector<ParticleInstance> start;
  s.AppendInstances(start);
  for (const ParticleInstance& p : start) EXPECT_NEAR(glm::length(p.position - glm::vec3(5, 1, 2)), 0.0f, 1e-5f);
  Advance(s, 0.3f);
  std::vector<ParticleInstance> later;
  s.AppendInstances(later);
  float meanY = 0.0f;
  for (const ParticleInstance& p : later) {
    // No drag: distance from the emitter is the speed times the time, plus the fall.
    meanY += p.position.y;
    // The limit is 0.6 of travel plus 0.45 of fall plus a margin of 0.05.
    EXPECT_LE(glm::length(p.position - glm::vec3(5, 1, 2)), 2.0f * 0.3f + 0.5f * 10.0f * 0.09f + 0.05f);
  }
  meanY /= static_cast<float>(later.size());
  EXPECT_LT(meanY, 1.0f - 0.2f) << "gravity pulls the cloud down";
}

TEST(ParticleSimulation, SameSeedSameEffectOtherSeedOtherEffect) {
  auto positions = [](uint32_t seed) {
    ParticleSystemDef d = Puff();
    d.seed = seed;
    d.startSpeed = {1.0f, 3.0f};
    ParticleSimulation s(d);
    s.Play();
    Advance(s, 0.2f);
    std::vector<ParticleInstance> out;
    s.AppendInstances(out);
    std::vector<float> xs;
    for (const auto& p : out) xs.push_back(p.position.x);
    return xs;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST(ParticleSimulation, RateCapLoopStopAndClear) {
  ParticleSystemDef d = Puff();
  d.bursts.clear();
  d.rateOverTime = 30.0f;
  d.duration = 1.0f;
  d.startLifetime = {5.0f, 5.0f};
  ParticleSimulation s(d);
  s.Play();
  // Half a second longer than the duration, so emission must have stopped. The 5 s lifetime keeps
  // particles from dying and lowering the count.
  Advance(s, 1.5f);
  EXPECT_EQ(s.particleCount(), 30) << "30 per second for the one-second duration";

  d.maxParticles = 10;
  ParticleSimulation capped(d);
  capped.Play();
  Advance(capped, 1.0f);
  EXPECT_EQ(capped.particleCount(), 10);

  ParticleSystemDef loop = Puff();
  loop.looping = true;
  loop.duration = 0.25f;
  loop.startLifetime = {5.0f, 5.0f};
  ParticleSimulation looping(loop);
  looping.Play();
  Advance(looping, 0.6f);
  EXPECT_EQ(looping.particleCount(), 36) << "bursts at 0, 0.25 and 0.5 s";
  looping.Stop();
  // This ends at about 1.1 s, still within the 5 s lifetime, so a lower count could only come from
  // Stop removing particles.
  Advance(looping, 0.5f);
  EXPECT_EQ(looping.particleCount(), 36) << "stopping ends emission, not the particles";
  EXPECT_TRUE(looping.IsAlive());
  looping.Clear();
  EXPECT_FALSE(looping.IsAlive());
}

}  // namespace
