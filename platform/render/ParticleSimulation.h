#pragma once
// Particles simulated on the CPU: emission, lifetime, motion, and size and colour over life.
// Enough for a smoke puff, a coin sparkle and a confetti celebration; drawn as camera-facing quads.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

template <class T>
class Fields;

/// A number drawn uniformly between two ends (equal ends give a constant).
struct RandomRange {
  float min = 0.0f;
  float max = 0.0f;
  friend bool operator==(const RandomRange&, const RandomRange&) = default;
};

/// A value over a particle's life (0 at birth, 1 at death), linear between keys.
struct CurveKey {
  float time = 0.0f;
  float value = 1.0f;
  static void Describe(Fields<CurveKey>& f);  // authored fields, read by the component loader
};
struct ColorKey {
  float time = 0.0f;
  Color color;
  static void Describe(Fields<ColorKey>& f);
};

enum class ParticleShape {
  Point,   ///< every particle from the emitter's position
  Sphere,  ///< from inside a sphere of `shapeRadius`, moving outwards
  Cone,    ///< from a disc of `shapeRadius`, within `coneAngle` degrees of the emitter's up axis
};

enum class ParticleSprite {
  SoftDisc,  ///< a round spot fading at its edge (smoke, dust)
  Sparkle,   ///< a four-pointed glint (coins)
  Confetti,  ///< a small rectangle that tumbles as it turns
};

struct ParticleBurst {
  float time = 0.0f;  ///< seconds after Play
  int count = 10;
  static void Describe(Fields<ParticleBurst>& f);
};

/// The authored settings of a particle system, with defaults that give a small white puff.
struct ParticleSystemDef {
  float duration = 1.0f;  ///< seconds of emission
  bool looping = false;
  RandomRange startLifetime{0.6f, 1.0f};  ///< seconds
  RandomRange startSpeed{1.0f, 2.0f};     ///< units per second
  RandomRange startSize{0.2f, 0.4f};      ///< world units across
  RandomRange startRotation{0.0f, 360.0f};  ///< degrees about the view axis
  RandomRange angularVelocity{0.0f, 0.0f};  ///< degrees per second
  /// Each particle takes one of these at random (a palette for confetti); empty means white.
  std::vector<Color> startColors{Color()};
  glm::vec3 gravity{0.0f};  ///< units per second squared, in world space
  float drag = 0.0f;        ///< fraction of speed lost per second
  float rateOverTime = 0.0f;  ///< particles per second while emitting
  std::vector<ParticleBurst> bursts{{0.0f, 12}};
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.2f;
  float coneAngle = 25.0f;
  /// Multiplies the start size; empty means constant.
  std::vector<CurveKey> sizeOverLifetime{{0.0f, 0.6f}, {1.0f, 1.3f}};
  /// Multiplies the start colour (alpha included); empty means constant.
  std::vector<ColorKey> colorOverLifetime{{0.0f, Color(1, 1, 1, 0.9f)}, {1.0f, Color(1, 1, 1, 0.0f)}};
  int maxParticles = 200;
  ParticleSprite sprite = ParticleSprite::SoftDisc;
  bool additive = false;  ///< adds light (sparkles) instead of covering (smoke)
  uint32_t seed = 1;

  static void Describe(Fields<ParticleSystemDef>& f);
};

/// What the renderer needs of one particle.
struct ParticleInstance {
  glm::vec3 position;
  float size;
  glm::vec4 color;
  float rotation;  ///< radians about the view axis
  float tumble;    ///< -1..1, the visible height of a confetti piece as it flips
};

class ParticleSimulation {
 public:
  explicit ParticleSimulation(ParticleSystemDef def = {});

  const ParticleSystemDef& def() const { return def_; }
  /// Replaces the settings; the particles alive keep going.
  void SetDef(ParticleSystemDef def);

  /// Restarts the random sequence (the settings' seed is the one used until then).
  void Reseed(uint32_t seed) { rng_ = seed != 0 ? seed : 1; }
  /// Starts emitting from the beginning (bursts again), keeping particles already alive.
  void Play();
  /// Stops emitting; particles alive live out their lives.
  void Stop();
  /// Stops emitting and removes every particle.
  void Clear();
  /// Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }

  /// Emitter pose in the world: new particles start here; the live ones are not moved.
  void SetEmitter(const glm::vec3& position, const glm::mat3& rotation = glm::mat3(1.0f));
  /// Advances by `dt` scaled seconds.
  void Step(float dt);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Appends the drawable state of every particle to `out` (which keeps its capacity).
  void AppendInstances(std::vector<ParticleInstance>& out) const;

 private:
  struct Particle {
    glm::vec3 position, velocity;
    glm::vec4 color;
    float age, lifetime, size, rotation, spin, tumblePhase, tumbleRate;
  };
  float Random01();
  float Random(const RandomRange& r) { return r.min + (r.max - r.min) * Random01(); }
  void Emit(int count);

  ParticleSystemDef def_;
  std::vector<Particle> particles_;
  glm::vec3 emitterPosition_{0.0f};
  glm::mat3 emitterRotation_{1.0f};
  float time_ = 0.0f;
  int emittedByRate_ = 0;  // in this cycle of the duration
  size_t nextBurst_ = 0;
  bool emitting_ = false;
  uint64_t rng_ = 1;
};

}  // namespace platform
