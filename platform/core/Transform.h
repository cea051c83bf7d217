#pragma once
// Position, rotation and scale of a scene object, in its parent's space and in the world.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class MovedTransforms;

enum class Space { Self, World };

/// Lives inside its GameObject; the hierarchy (parent, children, sibling order) is the object's.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  /// Degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }
  /// Sets position, rotation and scale with one change notification.
  void SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  /// Turns so that the forward axis points along `direction` (ignored when it is zero).
  void SetForward(const Vector3& direction);
  /// Turns about `axis` by `degrees`; Space::Self uses the object's own axes.
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  /// Turns by Euler degrees (z, x, y order) in the given space.
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * glm::vec4(p, 1)); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * glm::vec4(p, 1)); }

  Transform* parent() const;
  /// Keeps the world pose when `worldPositionStays`, else keeps the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Child by name, or a path of names joined by '/'; none when absent.
  Transform* Find(std::string_view path) const;

  /// Grows on every change of this transform's world pose (own or an ancestor's).
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class MovedTransforms;
  void MarkDirty();

  GameObject* owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  uint32_t version_ = 1;
  MovedTransforms* movedList_ = nullptr;  // reports its changes there while watched
  int watchCount_ = 0;
  bool listed_ = false;  // already in movedList_ since it was last cleared
};

}  // namespace platform
