/*
 * Describes a box to the base collider and has the body rebuilt when the size changes.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::SetSize(const Vector3& size) {
  if (size == size_) return;
  size_ = size;
  RebuildBody();
}

bool BoxCollider::DescribeShape(BodyDef& def) {
  def.shape = ShapeType::Box;
  // Size (2, -4, 1) gives (1, 2, 0.5).
  def.halfExtents = glm::abs(size_) * 0.5f;
  return true;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  DescribeColliderFields(f);
  f("size", &BoxCollider::size_);
}

}  // namespace platform
