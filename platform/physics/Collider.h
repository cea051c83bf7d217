#pragma once
// The shape of a scene object in its scene's physics: a trigger volume or a solid.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsScene;
class Rigidbody;

/// A collider owns one body of its scene's PhysicsWorld from its first activation to its
/// destruction; deactivating the object (or disabling the collider) takes the body out of the
/// world, so it neither collides, nor senses, nor shows in queries.
///
/// The body is dynamic when the object carries an enabled, non-kinematic Rigidbody, and kinematic
/// otherwise (a collider without a Rigidbody is a static collider; moving its transform moves it).
/// Each collider is a body of its own: a Rigidbody drives the colliders of its own object, not
/// those of its children. The body's layer is the object's layer.
class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  /// A trigger volume senses what enters it (OnTriggerEnter on its object) and stops nothing.
  void SetIsTrigger(bool trigger);
  /// Centre of the shape in the object's local space (scaled with the object).
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);

  /// The Rigidbody on this object, or none.
  Rigidbody* attachedRigidbody() const;
  /// The body in the scene's world; null before the first activation.
  BodyId body() const { return body_; }
  PhysicsScene* physics() const { return physics_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Fills the shape fields of `def` (shape, sizes, mesh) in the object's unscaled local space.
  /// Returns false when the collider has no shape to give (a mesh collider without a mesh).
  virtual bool DescribeShape(BodyDef& def) = 0;
  /// Makes the body again from the current fields (after a change of size or mesh).
  void RebuildBody();

  template <class T>
  static void DescribeColliderFields(Fields<T>& f) {
    f("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_));
    f("center", static_cast<Vector3 T::*>(&Collider::center_));
  }

 private:
  friend class PhysicsScene;
  friend class Rigidbody;

  /// Dynamic: the first collider of an object with an enabled, non-kinematic Rigidbody.
  bool MovesFreely() const;
  void CreateBody();
  void DestroyBody();
  /// Kinematic or dynamic, and the mass, from the Rigidbody as it is now.
  void RefreshMotion();
  /// The world was destroyed (its scene ended) while this collider had moved on.
  void ForgetWorld();

  bool isTrigger_ = false;
  Vector3 center_{0.0f};

  PhysicsScene* physics_ = nullptr;
  BodyId body_;
  int followSlot_ = -1;
  int ownerSlot_ = -1;
};

}  // namespace platform
