#pragma once
// A sphere-shaped collider.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
 public:
  SphereCollider() = default;

  /// Before the object's scale; the sphere grows with the largest axis of the scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  static void Describe(Fields<SphereCollider>& f);

 protected:
  bool DescribeShape(BodyDef& def) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
