#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
  // A scene being torn down frees its objects without OnDestroy; the world still exists then.
  DestroyBody();
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (physics_ != nullptr) physics_->world().SetTrigger(body_, trigger);
}

void Collider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  RebuildBody();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

void Collider::OnEnable() {
  PhysicsScene& physics = scene().Extension<PhysicsScene>();
  // An object kept across a scene load leaves its body in the old scene's world.
  if (physics_ != nullptr && physics_ != &physics) DestroyBody();
  if (physics_ == nullptr) {
    CreateBody();
    return;
  }
  // Back where the object stands now: it may have been moved while out of the world.
  PhysicsWorld& world = physics_->world();
  world.SetScale(body_, transform().lossyScale());
  world.SetLayer(body_, gameObject().layer());
  world.SetPose(body_, Pose{transform().position(), transform().rotation()});
  world.SetEnabled(body_, true);
  physics_->Follow(*this);
}

void Collider::OnDisable() {
  if (physics_ == nullptr) return;
  physics_->Unfollow(*this);
  physics_->world().SetEnabled(body_, false);
}

void Collider::OnDestroy() { DestroyBody(); }

bool Collider::MovesFreely() const {
  const Rigidbody* rigidbody = attachedRigidbody();
  if (rigidbody == nullptr || !rigidbody->enabled() || rigidbody->isKinematic()) return false;
  // One body per Rigidbody: further colliders of the object follow it as kinematic shapes.
  return gameObject().GetComponent<Collider>() == this;
}

void Collider::CreateBody() {
  PLATFORM_ASSERT(physics_ == nullptr);
  PLATFORM_ASSERT(gameObject().layer() >= 0 && gameObject().layer() < LayerMask::kLayerCount);
  BodyDef def;
  const Transform& t = transform();
  def.pose = {t.position(), t.rotation()};
  def.scale = t.lossyScale();
  def.center = center_;
  def.trigger = isTrigger_;
  def.layer = gameObject().layer();
  def.userData = this;
  def.kinematic = !MovesFreely();
  if (const Rigidbody* rigidbody = attachedRigidbody()) def.mass = rigidbody->mass();
  if (!DescribeShape(def)) return;
  physics_ = &scene().Extension<PhysicsScene>();
  body_ = physics_->world().CreateBody(def);
  physics_->Adopt(*this);
  physics_->Follow(*this);
}

void Collider::DestroyBody() {
  if (physics_ == nullptr) return;
  physics_->Unfollow(*this);
  physics_->Disown(*this);
  physics_->world().DestroyBody(body_);
  physics_ = nullptr;
  body_ = BodyId{};
}

void Collider::RebuildBody() {
  if (physics_ == nullptr) return;
  DestroyBody();
  if (isActiveAndEnabled()) CreateBody();
}

void Collider::RefreshMotion() {
  if (physics_ == nullptr) return;
  PhysicsWorld& world = physics_->world();
  const bool free = MovesFreely();
  if (free) world.SetMass(body_, attachedRigidbody()->mass());
  world.SetMode(body_, !free, isTrigger_);
}

void Collider::ForgetWorld() {
  physics_ = nullptr;
  body_ = BodyId{};
  followSlot_ = -1;
  ownerSlot_ = -1;
}

}  // namespace platform
