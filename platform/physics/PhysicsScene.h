#pragma once
// The physics world of one scene: it follows the scene's colliders, steps in the runtime's fixed
// step, writes moved bodies back to their transforms and calls OnTriggerEnter.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/MovedTransforms.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider;
class Component;
struct CollisionMesh;
class GameObject;
class Transform;

/// What a ray or sphere cast met first.
struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};   ///< unit, facing the caster
  float distance = 0;     ///< from the origin along the cast (a sphere: how far its centre went)
  Collider* collider = nullptr;
  Transform* transform() const;
};

/// Made on first use by a collider of the scene (Scene::Extension); lives and dies with it.
///
/// Each fixed step, in this order:
/// 1. Colliders whose transform changed since the last step (Transform::version) are moved there:
///    kinematic and static ones by MoveKinematic, so that what they push learns their speed (a
///    jump of more than 0.5 units or 30 degrees in one step is a teleport instead); dynamic ones
///    are teleported. A changed scale resizes the shape. The object's layer is read then too, and
///    whenever the collider is enabled: a layer changed on an object that stays put reaches the
///    body at its next move or re-enable. (Each step compares every collider's transform version:
///    a few nanoseconds per standing collider.)
/// 2. One world step of 1/60 s.
/// 3. Every body the step moved writes its world position and rotation to its transform.
/// 4. For each trigger entry, every enabled component of the trigger's object gets
///    OnTriggerEnter(other collider), the entries in world order. A handler may switch, move,
///    disable or destroy colliders; entries that name a collider gone by then are skipped.
///
/// Queries see trigger volumes and solids of the layers in `mask`; they report the world as it
/// stands after the last step and after the changes made since through colliders.
class PhysicsScene final : public SceneExtension {
 public:
  explicit PhysicsScene(Scene& scene);
  ~PhysicsScene() override;

  void FixedStep(float dt) override;

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }
  Scene& scene() const { return *scene_; }

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask) const;
  /// See PhysicsWorld::SphereCast: colliders the sphere overlaps at `origin` are never reported.
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                  LayerMask mask) const;
  bool CheckSphere(const Vector3& center, float radius, LayerMask mask) const;
  /// Colliders touching or overlapping the sphere; `out` is cleared first. Returns the count.
  int OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<Collider*>& out) const;
  /// Colliders touching or overlapping the box of `halfExtents` turned by `orientation`.
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, LayerMask mask,
                 std::vector<Collider*>& out) const;

  /// The triangles of the mesh `object` draws, from the runtime's ColliderMeshSource; none without
  /// a source or a drawn mesh. Objects drawing one mesh at one offset share one CollisionMesh.
  std::shared_ptr<const CollisionMesh> DrawnMesh(const GameObject& object);

 private:
  friend class Collider;

  // A collider in the world, as the step follows it. A step looks only at the transforms listed as
  // moved; a version unchanged since the last look (our own write-back) is no move.
  struct Followed {
    Collider* collider;
    BodyId body;
    int layer;
    Vector3 scale;
  };

  void Adopt(Collider& collider);   // holds a body here
  void Disown(Collider& collider);
  void Follow(Collider& collider);  // in the world: followed each step
  void Unfollow(Collider& collider);
  void FollowTransforms();
  void FollowOne(size_t slot);
  void WriteBack();
  void DispatchTriggerEntries();
  Collider* ColliderOf(BodyId body) const;
  bool ToHit(const std::optional<RayHit>& found, RaycastHit& hit) const;
  void ToColliders(std::vector<Collider*>& out) const;

  // A drawn mesh by its ownership (never by its address, which a later mesh may reuse) and the
  // offset baked into its triangles.
  struct DrawnMeshKey {
    std::weak_ptr<const void> mesh;
    Vector3 offset;
  };
  struct DrawnMeshLess {
    bool operator()(const DrawnMeshKey& a, const DrawnMeshKey& b) const;
  };

  Scene* scene_;
  PhysicsWorld world_;
  std::map<DrawnMeshKey, std::shared_ptr<const CollisionMesh>, DrawnMeshLess> drawnMeshes_;
  MovedTransforms moved_;  // of the followed transforms
  // Enabled colliders; Collider::followSlot_ indexes all three.
  std::vector<const Transform*> followedTransforms_;
  std::vector<uint32_t> followedVersions_;
  std::vector<Followed> followed_;
  std::vector<Collider*> owners_;  // every collider holding a body here, enabled or not
  mutable std::vector<BodyId> found_;
  std::vector<Component*> receivers_;
};

/// The physics of the scene `component` is in.
PhysicsScene& PhysicsOf(const Component& component);

}  // namespace platform
