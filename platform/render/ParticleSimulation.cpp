/*
 * Simulates one emitter's particles on the CPU and turns them into instances for drawing. SetDef
 * prepares the settings, Play rewinds the emission clock, and each Step first ages and moves the
 * live particles, then emits those that bursts and the rate call for. Emit fills in a particle
 * from the emitter pose and a seeded random sequence, so equal seeds, settings and steps repeat an
 * effect. AppendInstances applies the curves over life without changing the simulation.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Keys must be in rising time order; outside them the end values hold. With keys (0, 0.6) and (1,
// 1.3), t = 0.5 gives 0.95. No keys give 1, which leaves the multiplied start value unchanged.
float Evaluate(const std::vector<CurveKey>& keys, float t) {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
    }
  return keys.back().value;
}

glm::vec4 Evaluate(const std::vector<ColorKey>& keys, float t) {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color.ToVec4();
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return glm::mix(keys[i - 1].color.ToVec4(), keys[i].color.ToVec4(), f);
    }
  return keys.back().color.ToVec4();
}

}  // namespace

ParticleSimulation::ParticleSimulation(ParticleSystemDef def) { SetDef(std::move(def)); }

void ParticleSimulation::SetDef(ParticleSystemDef def) {
  def_ = std::move(def);
  // Step walks the bursts with a single forward index, so they must be in time order.
  std::sort(def_.bursts.begin(), def_.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // All the room a system can need, made once, so that playing never allocates.
  particles_.reserve(static_cast<size_t>(std::max(def_.maxParticles, 0)));
  // A zero state would stay zero through every shift and xor, so seed 0 becomes 1.
  rng_ = def_.seed != 0 ? def_.seed : 1;
}

float ParticleSimulation::Random01() {
  // xorshift64*: small, fast and the same on every platform, so an effect is reproducible.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const uint64_t r = rng_ * 2685821657736338717ull;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
  // 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

// The random state is left alone, so a replay continues the sequence unless Reseed is called
// first.
void ParticleSimulation::Play() {
  emitting_ = true;
  time_ = 0.0f;
  emittedByRate_ = 0;
  nextBurst_ = 0;
}

void ParticleSimulation::Stop() { emitting_ = false; }

void ParticleSimulation::Clear() {
  emitting_ = false;
  particles_.clear();
}

void ParticleSimulation::SetEmitter(const glm::vec3& position, const glm::mat3& rotation) {
  emitterPosition_ = position;
  emitterRotation_ = rotation;
}

// The order of the random draws is part of the result: moving, adding or dropping one changes what
// a given seed looks like. At maxParticles the rest of the request is dropped.
void ParticleSimulation::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < def_.maxParticles; ++i) {
    glm::vec3 offset(0.0f), direction(0.0f, 1.0f, 0.0f);
    if (def_.shape == ParticleShape::Cone) {
      const float cosMax = std::cos(glm::radians(def_.coneAngle));
      // Drawing the cosine evenly spreads directions evenly over the cone's cap instead of
      // crowding its axis. At 60 degrees cosMax is 0.5, so a draw of 0.5 gives c = 0.75.
      const float c = 1.0f - (1.0f - cosMax) * Random01();
      const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
      const float phi = kTwoPi * Random01();
      direction = {s * std::cos(phi), c, s * std::sin(phi)};
      // The square root evens out the disc by area: a draw of 0.25 lands at half the radius, which
      // encloses a quarter of the disc.
      const float r = def_.shapeRadius * std::sqrt(Random01());
      const float psi = kTwoPi * Random01();
      offset = {r * std::cos(psi), 0.0f, r * std::sin(psi)};
    } else {
      const float z = 2.0f * Random01() - 1.0f;
      const float phi = kTwoPi * Random01();
      const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {s * std::cos(phi), z, s * std::sin(phi)};
      // The cube root does the same by volume: a draw of 0.125 lands at half the radius. Point
      // keeps the zero offset.
      if (def_.shape == ParticleShape::Sphere) offset = direction * (def_.shapeRadius * std::cbrt(Random01()));
    }
    Particle p;
    p.position = emitterPosition_ + emitterRotation_ * offset;
    p.velocity = emitterRotation_ * direction * Random(def_.startSpeed);
    p.color = def_.startColors.empty()
                  ? glm::vec4(1.0f)
                  : def_.startColors[std::min(def_.startColors.size() - 1,
                                              static_cast<size_t>(Random01() * static_cast<float>(def_.startColors.size())))]
                        .ToVec4();
    p.age = 0.0f;
    // The lower bound keeps AppendInstances from dividing by zero.
    p.lifetime = std::max(Random(def_.startLifetime), 1e-3f);
    p.size = Random(def_.startSize);
    p.rotation = glm::radians(Random(def_.startRotation));
    p.spin = glm::radians(Random(def_.angularVelocity));
    p.tumblePhase = kTwoPi * Random01();
    p.tumbleRate = 4.0f + 8.0f * Random01();
    particles_.push_back(p);
  }
}

void ParticleSimulation::Step(float dt) {
  if (dt <= 0.0f) return;
  // Held at zero so that strong drag stops a particle rather than reversing it: drag 5 with dt
  // 0.25 would give -0.25.
  const float damping = std::max(0.0f, 1.0f - def_.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, and i stays put so that it gets its own step. Removal is
      // cheap, but order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + def_.gravity * dt) * damping;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (!emitting_) return;

  const float end = time_ + dt;
  // A burst at time 0 fires in the first step after Play; one set later than the duration does not
  // fire.
  while (nextBurst_ < def_.bursts.size() && def_.bursts[nextBurst_].time <= std::min(end, def_.duration)) {
    Emit(def_.bursts[nextBurst_].count);
    ++nextBurst_;
  }
  // Counted from the time since Play rather than summed per step, so that rounding never loses one.
  const int due = static_cast<int>(std::floor(def_.rateOverTime * std::min(end, def_.duration) + 1e-3f));
  // At 10 per second, steps of 0.25 s make 2 due, then 5, so this emits 2 and then 3. Particles
  // dropped at the cap still count as emitted.
  Emit(due - emittedByRate_);
  emittedByRate_ = due;
  time_ = end;
  if (time_ >= def_.duration) {
    if (def_.looping && def_.duration > 0.0f) {
      // The overshoot carries into the next cycle: with duration 1, an end of 1.25 continues from
      // 0.25, and the rate count restarts from that time.
      time_ = std::fmod(time_, def_.duration);
      nextBurst_ = 0;
      emittedByRate_ = static_cast<int>(std::floor(def_.rateOverTime * time_ + 1e-3f));
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSimulation::AppendInstances(std::vector<ParticleInstance>& out) const {
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    ParticleInstance inst;
    inst.position = p.position;
    inst.size = p.size * Evaluate(def_.sizeOverLifetime, t);
    inst.color = p.color * Evaluate(def_.colorOverLifetime, t);
    inst.rotation = p.rotation;
    inst.tumble = def_.sprite == ParticleSprite::Confetti ? std::cos(p.tumblePhase + p.tumbleRate * p.age) : 1.0f;
    out.push_back(inst);
  }
}

}  // namespace platform
