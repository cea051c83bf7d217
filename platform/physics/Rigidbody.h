#pragma once
// Makes the colliders of its object move by physics: mass, kinematic switch, forces, sleeping.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace platform {

class Collider;

/// Acts through the first collider of its object (see Collider); without one it does nothing.
class Rigidbody : public ComponentT<Rigidbody> {
 public:
  Rigidbody() = default;

  bool isKinematic() const { return isKinematic_; }
  /// Kinematic: moved only by its transform. Free: moved by gravity, contacts and forces, and
  /// writes its pose to the transform after each step. Switching clears velocities and forces.
  void SetIsKinematic(bool kinematic);
  float mass() const { return mass_; }
  /// Kilograms, > 0.
  void SetMass(float mass);

  /// Adds `force` (newtons, world axes) at the world point `position` for the next fixed step
  /// only: a continuous force over 1/60 s, not an impulse. Wakes the body; ignored while
  /// kinematic or without a collider in the world.
  void AddForceAtPosition(const Vector3& force, const Vector3& position);
  /// World units per second; zero while kinematic and at rest.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  /// Radians per second about world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);
  /// The physics has put the body to rest (PhysicsWorld::IsSleeping); true without a body.
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(Fields<Rigidbody>& f);

 private:
  /// The collider this body moves, when it has a body in a world.
  Collider* BodyCollider() const;
  void NotifyColliders() const;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
};

}  // namespace platform
