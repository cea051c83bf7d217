/*
 * Keeps only the mass and the kinematic switch; velocities, forces and sleep live in the physics
 * world, in the body of the object's first collider. Velocity, force and sleep calls reach it
 * through BodyCollider, and without a body they do nothing or report rest. Switching kinematic
 * mode, enabling, disabling or destroying instead goes to each live collider, which refreshes its
 * own motion.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the present value again must not reach the colliders, since a switch clears velocities
  // and forces.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  NotifyColliders();
}

void Rigidbody::SetMass(float mass) {
  PLATFORM_ASSERT(mass > 0);
  // Stored first, so the value is kept even while there is no body to receive it.
  mass_ = mass;
  if (Collider* c = BodyCollider()) c->physics()->world().SetMass(c->body(), mass);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position) {
  if (Collider* c = BodyCollider()) c->physics()->world().ApplyForceAtPoint(c->body(), force, position);
}

Vector3 Rigidbody::velocity() const {
  const Collider* c = BodyCollider();
  return c ? c->physics()->world().LinearVelocity(c->body()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (Collider* c = BodyCollider()) c->physics()->world().SetLinearVelocity(c->body(), velocity);
}

Vector3 Rigidbody::angularVelocity() const {
  const Collider* c = BodyCollider();
  return c ? c->physics()->world().AngularVelocity(c->body()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  if (Collider* c = BodyCollider()) c->physics()->world().SetAngularVelocity(c->body(), velocity);
}

bool Rigidbody::IsSleeping() const {
  const Collider* c = BodyCollider();
  return c == nullptr || c->physics()->world().IsSleeping(c->body());
}

void Rigidbody::OnEnable() { NotifyColliders(); }

void Rigidbody::OnDisable() {
  // When the whole object goes, its colliders leave the world themselves.
  if (gameObject().activeInHierarchy()) NotifyColliders();
}

void Rigidbody::OnDestroy() {
  if (gameObject().IsAlive()) NotifyColliders();
}

Collider* Rigidbody::BodyCollider() const {
  Collider* c = gameObject().GetComponent<Collider>();
  // Only the first collider is looked at: if it is in no world, a later one is not tried.
  return c != nullptr && c->physics() != nullptr ? c : nullptr;
}

void Rigidbody::NotifyColliders() const {
  // RefreshMotion neither adds nor removes components, so the list can be walked as it is.
  for (const auto& component : gameObject().components())
    if (auto* c = dynamic_cast<Collider*>(component.get()); c != nullptr && c->IsAlive()) c->RefreshMotion();
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
  // The lower bound agrees with SetMass, which demands a mass above zero.
  f("mass", &Rigidbody::mass_, {.min = 1e-6});
  f("isKinematic", &Rigidbody::isKinematic_);
}

}  // namespace platform
