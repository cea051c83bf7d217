#pragma once
// The state behind PhysicsWorld, shared by its two source files. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletHeap.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// The proxy group of a body is its layer's bit, so a query's mask tests it directly.
inline int LayerGroup(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

struct PhysicsWorld::Body {
  uint32_t generation = 1;
  bool alive = false;

  ShapeType shapeType = ShapeType::Box;
  std::unique_ptr<btTriangleMesh> mesh;           // outlives `meshTree`, which reads it
  std::unique_ptr<btBvhTriangleMeshShape> meshTree;
  std::unique_ptr<btCollisionShape> shape;        // box, sphere, or the scaled view of meshTree
  std::unique_ptr<btRigidBody> rigid;
  float baseRadius = 0.5f;  // sphere radius before scale

  Vector3 center{0.0f};
  Vector3 scale{1.0f};
  float mass = 1.0f;
  bool kinematic = false;
  bool trigger = false;
  bool enabled = true;
  int layer = 0;
  void* userData = nullptr;

  bool inWorld = false;
  int movingSlot = -1;         // index in Impl::movingKinematics while followed
  bool movedSinceStep = false;  // MoveKinematic since the last step

  /// Meshes never leave kinematic mode: Bullet's triangle tree is for bodies that do not tumble.
  bool IsKinematicNow() const { return kinematic || shapeType == ShapeType::Mesh; }
};

/// Lets only pairs with a dynamic body into the broadphase cache: static and kinematic bodies,
/// trigger volumes included, never pair among themselves, so a resting trigger volume never
/// meets walls, floors or other volumes. Layers play no part in pairing; they select bodies for queries.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !objectA->isStaticOrKinematicObject() || !objectB->isStaticOrKinematicObject();
  }
};

/// Bullet's solver, whose pools otherwise grow in the step that meets each new largest pile of
/// contacts; a level gives them room for its own before play.
struct ReservingSolver final : btSequentialImpulseConstraintSolver {
  void Reserve(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);  // one friction direction per contact
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
  }
};

/// Bullet's dispatcher, with room made ahead in its list of contact manifolds.
struct ReservingDispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  void Reserve(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

struct PhysicsWorld::Impl {
  explicit Impl(const Settings& s);
  // Bullet reserves its contact pools whole when a world is made (4,096 manifolds and as many pair
  // algorithms by default, about 4 MiB); a quarter of that holds every contact of a few hundred
  // falling tiles, and a larger pile only takes its extra contacts from the heap.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  ~Impl();

  Settings settings;
  struct HeapInstalled {
    HeapInstalled() { InstallBulletHeap(); }
    ~HeapInstalled() { TrimBulletHeap(); }
  } heapInstalled;  // made before and ended after every Bullet object of the world
  // Declaration order is destruction order reversed: the world goes before what it points at.
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  ReservingDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  ReservingSolver solver;
  PairFilter pairFilter;
  std::vector<btRigidBody*> movingKinematics;  // read by DynamicsWorld in the step
  std::vector<uint32_t> movingIndices;         // slot of each entry of movingKinematics
  detail::DynamicsWorld world;

  std::vector<Body> bodies;
  std::vector<uint32_t> freeSlots;
  int aliveCount = 0;
  int inWorldCount = 0;

  // Trigger pairs touching after the previous step and after this one, as (trigger << 32 | other)
  // slot keys, sorted; reserved so that a steady scene allocates nothing per step.
  std::vector<uint64_t> touching;
  std::vector<uint64_t> touchingBefore;

  // Scratch of the queries (one runs at a time), kept so that a query allocates nothing.
  std::vector<const btCollisionObject*> queryFound;
  std::vector<const btCollisionObject*> queryOverlapping;

  int insertionsSinceRebalance = 0;
  int rebalanceCountdown = -1;
  bool stepping = false;
};

}  // namespace platform
