#pragma once
// One rigid-body world: bodies made from BodyDef records, a fixed 1/60 s step that reports
// trigger entries, and queries by layer mask that see trigger volumes too.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

/// Owns the Bullet world and every body in it. Single-threaded; every call happens outside Step()
/// (trigger entries are read after it), so mode switches never run inside Bullet's step.
///
/// Costs: a body that does not move costs nothing per step. Standing kinematic bodies (trigger
/// volumes included) stay asleep in Bullet's broadphase until code moves them; a kinematic body
/// moved by MoveKinematic is simulated for that step and the next, then sleeps again.
///
/// Sleeping: a dynamic body counts as sleeping once it has stayed below the sleeping thresholds for
/// `deactivationTime`. Bullet keeps such a body simulated until every body touching it, and so on
/// (its island), is still too; IsSleeping does not wait for the island, so a body that came to rest
/// against a row of bodies still falling reads as sleeping while the row goes on.
class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;

  struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
    float sleepLinearThreshold = 0.1f;   ///< m/s
    float sleepAngularThreshold = 0.2f;  ///< rad/s
    /// Seconds below both thresholds before a body sleeps; each world keeps its own.
    float deactivationTime = 0.3f;
  };

  /// Counts for tests and benchmarks.
  struct Stats {
    int bodies = 0;             ///< alive bodies, enabled or not
    int bodiesInWorld = 0;      ///< enabled bodies (in Bullet's world)
    int simulatedBodies = 0;    ///< dynamic bodies in the world, asleep or not
    int awakeBodies = 0;        ///< bodies Bullet treats as awake (refreshes and tests each step)
    int movingKinematics = 0;   ///< kinematic bodies moved by code, still being followed
    int manifolds = 0;          ///< contact manifolds held by the dispatcher
    int overlappingPairs = 0;   ///< broadphase pairs
  };

  PhysicsWorld();
  explicit PhysicsWorld(const Settings& settings);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// A new body; it takes part from the next step (and in queries at once) when enabled.
  BodyId CreateBody(const BodyDef& def);
  /// Removes the body; its id, and every copy of it, becomes invalid.
  void DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;

  // Mode. Each switch takes the body out of Bullet's world and puts it back, clearing velocities,
  // forces and contacts: a freed body starts at rest where it stood, a body made a trigger again
  // senses afresh what it overlaps.
  /// Kinematic: moved only by code. Dynamic: moved by forces, with the body's mass.
  void SetKinematic(BodyId id, bool kinematic);
  /// Trigger: senses what enters it, pushes nothing back. Solid: collides.
  void SetTrigger(BodyId id, bool trigger);
  /// Both switches in one re-insertion (kinematic trigger <-> dynamic solid).
  void SetMode(BodyId id, bool kinematic, bool trigger);
  /// A disabled body is out of the world: no contact, no query, no trigger entry.
  void SetEnabled(BodyId id, bool enabled);
  void SetLayer(BodyId id, int layer);
  void SetMass(BodyId id, float mass);
  void SetScale(BodyId id, const Vector3& scale);

  bool IsKinematic(BodyId id) const;
  bool IsTrigger(BodyId id) const;
  bool IsEnabled(BodyId id) const;
  int Layer(BodyId id) const;
  float Mass(BodyId id) const;
  void* UserData(BodyId id) const;

  // Placement.
  /// Teleports the body (any mode): no velocity is inferred from the jump; a dynamic body keeps
  /// its velocity and is woken.
  void SetPose(BodyId id, const Pose& pose);
  /// Where a kinematic body should be after the next step; Bullet infers its velocity from the
  /// move, so dynamic bodies it touches are pushed and woken. For a dynamic body, a teleport.
  void MoveKinematic(BodyId id, const Pose& pose);
  /// The body's origin (not its shape's centre) in world space.
  Pose GetPose(BodyId id) const;

  // Motion of dynamic bodies (kinematic bodies ignore these and report the velocity of their move).
  /// Adds `force` (newtons, world axes) at `worldPoint` for exactly the next step: a continuous
  /// force for 1/60 s, so the impulse is force / 60. Wakes the body. No effect on kinematic bodies.
  void ApplyForceAtPoint(BodyId id, const Vector3& force, const Vector3& worldPoint);
  Vector3 LinearVelocity(BodyId id) const;
  Vector3 AngularVelocity(BodyId id) const;  ///< rad/s, world axes
  void SetLinearVelocity(BodyId id, const Vector3& velocity);
  void SetAngularVelocity(BodyId id, const Vector3& velocity);
  /// Dynamic: at rest (see the class comment). Kinematic: not moved by code in the last step.
  bool IsSleeping(BodyId id) const;

  /// Exactly one step of kFixedStep seconds. Afterwards TriggerEntries() lists who entered which
  /// trigger volume in this step.
  void Step();
  /// Makes ready, before play, what `bodies` bodies leaving and re-entering the world (a change of
  /// mode) or coming to rest make in Bullet's broadphase, a proxy and tree nodes each, so that
  /// those steps take nothing from the heap.
  void ReserveForPlay(int bodies);
  /// Entries of the last step, each pair once per entry, ordered by trigger then other body. Valid
  /// until the next Step(); a handler that destroys a body leaves later entries naming it invalid.
  std::span<const TriggerEntry> TriggerEntries() const { return entries_; }
  /// Dynamic bodies Bullet moved in the last step (asleep ones are not), in no particular order;
  /// valid until the next Step(). Whoever mirrors poses copies exactly these.
  std::span<const BodyId> MovedBodies() const { return moved_; }

  // Queries. Each selects bodies whose layer is in `mask`, and sees trigger volumes as well as
  // solids; disabled bodies are never seen. Directions need not be unit length; a zero direction,
  // or a non-positive distance, finds nothing.
  /// The first surface along the ray within `maxDistance`. A ray that starts inside a box or sphere
  /// does not see that body; triangle meshes are hit from either side.
  std::optional<RayHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                LayerMask mask) const;
  /// The first body a sphere of `radius` touches while its centre moves from `origin` along
  /// `direction` for `length`. Bodies the sphere already overlaps at `origin` (exactly those
  /// OverlapSphere(origin, radius) reports) are never reported, whichever way the cast moves; the
  /// cast reports the first other body it meets. So a cast that starts inside a wall and moves out
  /// of it finds nothing, and one that starts inside a wall finds what lies beyond it.
  std::optional<RayHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction, float length,
                                   LayerMask mask) const;
  /// Bodies touching or overlapping the sphere, in id order; `out` is cleared first. Returns the count.
  int OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<BodyId>& out) const;
  /// Whether OverlapSphere would find anything (stops at the first body).
  bool CheckSphere(const Vector3& center, float radius, LayerMask mask) const;
  /// Bodies touching or overlapping the box of `halfExtents` turned by `rotation`, in id order.
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, LayerMask mask,
                 std::vector<BodyId>& out) const;

  Stats GetStats() const;

 private:
  struct Impl;
  struct Body;

  Body& Get(BodyId id);
  const Body& Get(BodyId id) const;
  BodyId IdOf(uint32_t index) const;
  void Reinsert(Body& body);
  void TakeOut(Body& body);
  void PutIn(Body& body);
  void ForgetTriggerPairs(uint32_t index);
  void StopFollowing(Body& body);
  void UpdateTriggerEntries();

  std::unique_ptr<Impl> impl_;
  std::vector<TriggerEntry> entries_;
  std::vector<BodyId> moved_;
};

}  // namespace platform
