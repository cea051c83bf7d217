#pragma once
// A box-shaped collider.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  BoxCollider() = default;

  /// Full size along the object's local axes, before the object's scale.
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& size);

  static void Describe(Fields<BoxCollider>& f);

 protected:
  bool DescribeShape(BodyDef& def) override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace platform
