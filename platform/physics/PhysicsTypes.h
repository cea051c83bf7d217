#pragma once
// Plain records the physics world is fed with and answers in; no Bullet type leaks past them.
#include <cstdint>
#include <span>

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {

/// A body of a PhysicsWorld: slot index plus generation. Generation 0 is the null id, and a
/// destroyed body's id stays invalid even after its slot is reused.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

/// A rigid placement in world space (no scale).
struct Pose {
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
};

enum class ShapeType : uint8_t { Box, Sphere, Mesh };

/// Everything a body is made from; the defaults give a 1 x 1 x 1 dynamic solid box of 1 kg.
struct BodyDef {
  ShapeType shape = ShapeType::Box;
  Vector3 halfExtents{0.5f};  ///< box, before scale
  float radius = 0.5f;        ///< sphere, before scale; scaled by the largest axis of `scale`
  /// Mesh: vertices and three indices per triangle, in the body's local space; copied at creation.
  /// A mesh body is always kinematic (the triangle tree cannot be simulated as a free body).
  std::span<const Vector3> meshVertices;
  std::span<const uint32_t> meshIndices;
  /// Offset of the shape's centre from the body's origin, in local axes, before scale. The pose
  /// of the body is its origin's; the centre of mass sits at the shape's centre.
  Vector3 center{0.0f};
  Vector3 scale{1.0f};  ///< local scale of the shape and of `center`; each axis at least 0.001

  float mass = 1.0f;       ///< kg; used while the body is dynamic, must then be > 0
  bool kinematic = false;  ///< moved only by code (static colliders are kinematic bodies that stay put)
  bool trigger = false;    ///< senses what enters it instead of pushing back
  bool enabled = true;     ///< a disabled body is out of the world: no contact, no query, no trigger
  int layer = 0;           ///< 0..31; queries select bodies by layer
  float friction = 0.6f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;   ///< fraction of velocity lost per second, 0..1
  float angularDamping = 0.0f;  ///< fraction of angular velocity lost per second, 0..1
  void* userData = nullptr;     ///< handed back untouched (the scene layer keeps its collider here)
  Pose pose;
};

/// What a ray or a sphere cast met first.
struct RayHit {
  Vector3 point{0.0f};   ///< on the surface that was hit
  Vector3 normal{0.0f};  ///< unit surface normal at `point`, facing the caster
  float distance = 0;    ///< along the cast from its origin (for a sphere: how far its centre travelled)
  BodyId body;
};

/// `other` entered the trigger volume `trigger` during the last step.
struct TriggerEntry {
  BodyId trigger;
  BodyId other;
};

}  // namespace platform
