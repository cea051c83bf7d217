#include "platform/physics/PhysicsScene.h"

#include <cmath>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

namespace platform {
namespace {

// A kinematic move longer than this in one step is taken for a jump (a reset, a placement): the
// body is teleported instead of being given the speed of the move.
constexpr float kLongestMove = 0.5f;
constexpr float kWidestTurnDegrees = 30.0f;

bool IsJump(const Pose& from, const Pose& to) {
  if (glm::length(to.position - from.position) > kLongestMove) return true;
  const float cosHalf = std::fabs(glm::dot(glm::normalize(from.rotation), glm::normalize(to.rotation)));
  return cosHalf < std::cos(glm::radians(kWidestTurnDegrees) * 0.5f);
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

PhysicsScene::PhysicsScene(Scene& scene) : scene_(&scene) {
  followed_.reserve(64);
  followedTransforms_.reserve(64);
  followedVersions_.reserve(64);
  owners_.reserve(64);
  found_.reserve(32);
  receivers_.reserve(8);
}

PhysicsScene::~PhysicsScene() {
  // The scene's own objects went first (and took their bodies); what is left moved to another
  // scene and will make a body there when next enabled.
  for (const Followed& f : followed_) moved_.Unwatch(f.collider->transform());
  for (Collider* c : owners_) c->ForgetWorld();
}

bool PhysicsScene::DrawnMeshLess::operator()(const DrawnMeshKey& a, const DrawnMeshKey& b) const {
  if (a.mesh.owner_before(b.mesh)) return true;
  if (b.mesh.owner_before(a.mesh)) return false;
  return std::tie(a.offset.x, a.offset.y, a.offset.z) < std::tie(b.offset.x, b.offset.y, b.offset.z);
}

std::shared_ptr<const CollisionMesh> PhysicsScene::DrawnMesh(const GameObject& object) {
  const ColliderMeshSource& source = MeshCollider::MeshSource(scene_->runtime());
  if (!source.find || !source.triangles) return nullptr;
  std::shared_ptr<const void> mesh;
  Vector3 offset(0.0f);
  if (!source.find(object, mesh, offset) || !mesh) return nullptr;
  DrawnMeshKey key{mesh, offset};
  if (auto it = drawnMeshes_.find(key); it != drawnMeshes_.end()) return it->second;
  // The entry of a mesh that has gone can never match again (its ownership is gone with it); drop
  // such entries whenever a new one is made, so the map follows the meshes in use.
  std::erase_if(drawnMeshes_, [](const auto& entry) { return entry.first.mesh.expired(); });
  auto made = std::make_shared<CollisionMesh>();
  source.triangles(mesh.get(), offset, *made);
  drawnMeshes_.emplace(std::move(key), made);
  return made;
}

void PhysicsScene::Adopt(Collider& c) {
  c.ownerSlot_ = static_cast<int>(owners_.size());
  owners_.push_back(&c);
}

void PhysicsScene::Disown(Collider& c) {
  if (c.ownerSlot_ < 0) return;
  const auto slot = static_cast<size_t>(c.ownerSlot_);
  owners_[slot] = owners_.back();
  owners_[slot]->ownerSlot_ = static_cast<int>(slot);
  owners_.pop_back();
  c.ownerSlot_ = -1;
}

void PhysicsScene::Follow(Collider& c) {
  if (c.followSlot_ >= 0) return;
  Transform& t = c.transform();
  moved_.Watch(t);
  c.followSlot_ = static_cast<int>(followed_.size());
  followed_.push_back({&c, c.body(), c.gameObject().layer(), t.lossyScale()});
  followedTransforms_.push_back(&t);
  followedVersions_.push_back(t.version());
}

void PhysicsScene::Unfollow(Collider& c) {
  if (c.followSlot_ < 0) return;
  moved_.Unwatch(c.transform());
  const auto slot = static_cast<size_t>(c.followSlot_);
  followed_[slot] = followed_.back();
  followedTransforms_[slot] = followedTransforms_.back();
  followedVersions_[slot] = followedVersions_.back();
  followed_[slot].collider->followSlot_ = static_cast<int>(slot);
  followed_.pop_back();
  followedTransforms_.pop_back();
  followedVersions_.pop_back();
  c.followSlot_ = -1;
}

void PhysicsScene::FixedStep(float dt) {
  // The world steps 1/60 s, which is the runtime's fixed step.
  PLATFORM_ASSERT(std::fabs(dt - PhysicsWorld::kFixedStep) < 1e-6f);
  FollowTransforms();
  world_.Step();
  WriteBack();
  DispatchTriggerEntries();
}

void PhysicsScene::FollowTransforms() {
  for (Transform* t : moved_.moved())
    for (const auto& component : t->gameObject().components())
      if (auto* c = dynamic_cast<Collider*>(component.get()); c != nullptr && c->followSlot_ >= 0 && c->physics_ == this)
        FollowOne(static_cast<size_t>(c->followSlot_));
  moved_.Clear();
}

void PhysicsScene::FollowOne(size_t i) {
  const Transform& t = *followedTransforms_[i];
  const uint32_t version = t.version();
  if (version == followedVersions_[i]) return;
  followedVersions_[i] = version;
  Followed& f = followed_[i];
  const int layer = t.gameObject().layer();
  if (layer != f.layer) {
    world_.SetLayer(f.body, layer);
    f.layer = layer;
  }
  const Vector3 scale = t.lossyScale();
  if (scale != f.scale) {
    world_.SetScale(f.body, scale);
    f.scale = scale;
  }
  const Pose target{t.position(), t.rotation()};
  if (world_.IsKinematic(f.body) && !IsJump(world_.GetPose(f.body), target))
    world_.MoveKinematic(f.body, target);
  else
    world_.SetPose(f.body, target);
}

void PhysicsScene::WriteBack() {
  for (BodyId id : world_.MovedBodies()) {
    Collider* c = ColliderOf(id);
    if (c == nullptr || c->followSlot_ < 0) continue;
    const Pose pose = world_.GetPose(id);
    Transform& t = c->transform();
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    // Our own write is no move to follow in the next step.
    followedVersions_[static_cast<size_t>(c->followSlot_)] = t.version();
  }
}

void PhysicsScene::DispatchTriggerEntries() {
  for (const TriggerEntry& entry : world_.TriggerEntries()) {
    // An earlier handler may have destroyed either collider (its body went with it).
    if (!world_.IsValid(entry.trigger) || !world_.IsValid(entry.other)) continue;
    Collider* trigger = ColliderOf(entry.trigger);
    Collider* other = ColliderOf(entry.other);
    if (trigger == nullptr || other == nullptr) continue;
    // Handlers may add or remove components; the list is taken first, and destroyed components
    // keep their memory until the frame ends, so IsAlive can still be asked.
    receivers_.clear();
    for (const auto& component : trigger->gameObject().components()) receivers_.push_back(component.get());
    for (Component* receiver : receivers_) {
      if (!other->IsAlive()) break;
      if (receiver->IsAlive() && receiver->isActiveAndEnabled()) receiver->OnTriggerEnter(*other);
    }
  }
}

Collider* PhysicsScene::ColliderOf(BodyId body) const { return static_cast<Collider*>(world_.UserData(body)); }

bool PhysicsScene::ToHit(const std::optional<RayHit>& found, RaycastHit& hit) const {
  if (!found) return false;
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  hit.collider = ColliderOf(found->body);
  return true;
}

void PhysicsScene::ToColliders(std::vector<Collider*>& out) const {
  out.clear();
  for (BodyId id : found_)
    if (Collider* c = ColliderOf(id)) out.push_back(c);
}

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask) const {
  return ToHit(world_.Raycast(origin, direction, maxDistance, mask), hit);
}

bool PhysicsScene::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask) const {
  return ToHit(world_.SphereCast(origin, radius, direction, maxDistance, mask), hit);
}

bool PhysicsScene::CheckSphere(const Vector3& center, float radius, LayerMask mask) const {
  return world_.CheckSphere(center, radius, mask);
}

int PhysicsScene::OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<Collider*>& out) const {
  world_.OverlapSphere(center, radius, mask, found_);
  ToColliders(out);
  return static_cast<int>(out.size());
}

int PhysicsScene::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             LayerMask mask, std::vector<Collider*>& out) const {
  world_.OverlapBox(center, halfExtents, orientation, mask, found_);
  ToColliders(out);
  return static_cast<int>(out.size());
}

PhysicsScene& PhysicsOf(const Component& component) { return component.scene().Extension<PhysicsScene>(); }

}  // namespace platform
