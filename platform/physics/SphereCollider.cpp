/*
 * Describes a sphere to the collider base and has the body rebuilt when the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace platform {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  RebuildBody();
}

bool SphereCollider::DescribeShape(BodyDef& def) {
  def.shape = ShapeType::Sphere;
  // A negative radius counts by its size: -0.5 gives 0.5.
  def.radius = std::fabs(radius_);
  return true;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeColliderFields(f);
  f("radius", &SphereCollider::radius_, {.min = 0});
}

}  // namespace platform
