/*
 * Treats the local pose as the truth and derives the world pose from it on demand. Local setters
 * store their value and call MarkDirty, which flags the whole subtree; localToWorldMatrix then
 * rebuilds stale matrices up through the parents. World setters convert into the parent's space
 * and go through the local ones. SetParent moves the object between owning lists first, then
 * settles its pose, then its active state.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/MovedTransforms.h"
#include "platform/core/Scene.h"

namespace platform {

Transform::~Transform() {
  if (movedList_ != nullptr) movedList_->Drop(*this);
}

// Does not stop at a child that is already dirty, since versions below must still grow and watched
// descendants must still report. The listed_ test keeps a transform from being reported again
// before the list is cleared.
void Transform::MarkDirty() {
  worldDirty_ = true;
  ++version_;
  if (movedList_ != nullptr && !listed_) movedList_->Report(*this);
  for (const auto& child : owner_->children_) child->transform_.MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // Rotate multiplies onto the stored value again and again; normalizing keeps rounding errors
  // from building up and distorting the matrix.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPose(const Vector3& p, const Quaternion& q, const Vector3& s) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  localScale_ = s;
  MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with position (1,0,0), scale 2 and no
    // rotation, local point (1,0,0) lands at (3,0,0) in the parent's space.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplied up the parent chain from quaternions instead of being read from the matrix, which
// also carries scale.
Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  const Transform* parentT = parent();
  SetLocalPosition(parentT ? parentT->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::SetForward(const Vector3& direction) {
  if (Normalize(direction) == Vector3(0.0f)) return;
  SetRotation(LookRotation(direction));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  const Quaternion turn = glm::angleAxis(glm::radians(degrees), Normalize(axis));
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion turn = QuaternionFromEuler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == owner_->parent_) return;
  // The world pose is taken before detaching, because parent() answers differently afterwards. The
  // matrix is copied, as the call returns a reference to a cache that later changes overwrite.
  const glm::mat4 world = localToWorldMatrix();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  const bool wasActive = owner_->activeInHierarchy_;
  // Ownership passes through self, which is empty once moved into its new list; the raw pointer
  // stays usable.
  auto self = owner_->DetachFromParent();
  GameObject* object = self.get();
  if (target) {
    object->AttachTo(target, std::move(self));
  } else {
    object->scene_->roots_.push_back(std::move(self));
  }

  if (worldPositionStays) {
    const Vector3 worldPosition = Vector3(world[3]);
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * worldRotation) : worldRotation;
    const Vector3 parentScale = p ? p->lossyScale() : Vector3(1.0f);
    // Dividing by the size and multiplying by the sign keeps mirroring: world 6 under parent -2
    // gives -3. The floor on the divisor makes a zero parent axis yield 0 rather than a division
    // by zero.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
  }
  // Needed even when the local pose is kept, since the new parent changes the world pose.
  MarkDirty();

  // Comes after the pose is settled, and the flags are updated before delivery, so code run by the
  // delivery finds both in their final state.
  const bool nowActive = object->activeSelf_ && object->ParentActive();
  if (nowActive != wasActive) {
    object->SetActiveInHierarchyFlags(nowActive);
    if (nowActive) {
      object->DeliverActivation();
    } else {
      object->DeliverDeactivation();
    }
  }
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

// A negative index becomes a huge unsigned one, so at() throws for it as for one past the end.
Transform& Transform::GetChild(int index) const { return owner_->children_.at(static_cast<size_t>(index))->transform_; }

namespace {
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject& o) {
  return o.parent() ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(o.parent()->children())
                    : const_cast<std::vector<std::unique_ptr<GameObject>>&>(o.scene().roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList(*owner_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList(*owner_);
  const int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
  // D.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(*owner_).size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = owner_->Find(path);
  return found ? &found->transform_ : nullptr;
}

}  // namespace platform
