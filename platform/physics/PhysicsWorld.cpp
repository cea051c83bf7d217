#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {
namespace {

constexpr float kMinScale = 0.001f;
// Bullet keeps a box's collision margin inside the box and rounds its edges by it; the default
// 0.04 would nearly round a 0.05 half-thick box into a slab, so the margin follows the box.
constexpr float kMaxBoxMargin = 0.04f;
constexpr float kBoxMarginShare = 0.2f;
// After this many bodies entered the broadphase its trees are rebuilt (see Step()).
constexpr int kRebalanceMinInsertions = 64;
constexpr int kBottomUpLeaves = 4;

Vector3 SafeScale(const Vector3& s) {
  auto axis = [](float v) { return std::max(std::fabs(v), kMinScale); };
  return {axis(s.x), axis(s.y), axis(s.z)};
}

btTransform BodyTransform(const Pose& pose, const Vector3& center, const Vector3& scale) {
  const Quaternion rotation = glm::normalize(pose.rotation);
  const Vector3 origin = pose.position + rotation * (center * scale);
  return btTransform(ToBullet(rotation), ToBullet(origin));
}

void ApplyShapeScale(ShapeType type, btCollisionShape& shape, const Vector3& scale);

}  // namespace

PhysicsWorld::Impl::Impl(const Settings& s)
    : settings(s), world(&dispatcher, &broadphase, &solver, &configuration, &movingKinematics) {
  world.setGravity(ToBullet(s.gravity));
  world.getSolverInfo().m_numIterations = s.solverIterations;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  // Bullet re-optimises 1% of the resting tree every step after anything came to rest; with
  // thousands of resting bodies that is the one per-step cost that grows with them. The tree is
  // rebuilt in one go after large insertions instead.
  broadphase.m_fupdates = 0;
  touching.reserve(64);
  touchingBefore.reserve(64);
  queryFound.reserve(32);
  queryOverlapping.reserve(32);
  movingKinematics.reserve(16);
  movingIndices.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  // The world's destructor walks the bodies still in it; take them out while they exist.
  for (Body& body : bodies)
    if (body.alive && body.inWorld) world.removeRigidBody(body.rigid.get());
}

namespace {

void ApplyShapeScale(ShapeType type, btCollisionShape& shape, const Vector3& s) {
  if (type == ShapeType::Sphere) {
    // A sphere stays a sphere: it grows with its largest axis.
    const float largest = std::max({s.x, s.y, s.z});
    shape.setLocalScaling(btVector3(largest, largest, largest));
  } else {
    shape.setLocalScaling(ToBullet(s));
  }
}

std::unique_ptr<btCollisionShape> MakeBox(const Vector3& halfExtents) {
  const Vector3 h = glm::max(halfExtents, Vector3(kMinScale));
  auto box = std::make_unique<btBoxShape>(ToBullet(h));
  box->setMargin(std::min(kMaxBoxMargin, kBoxMarginShare * std::min({h.x, h.y, h.z})));
  return box;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {
  entries_.reserve(64);
  moved_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  PLATFORM_ASSERT(!impl_->stepping);
  PLATFORM_ASSERT(def.layer >= 0 && def.layer < LayerMask::kLayerCount);
  Impl& m = *impl_;

  uint32_t index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(m.bodies.size());
    m.bodies.emplace_back();
  }
  Body& body = m.bodies[index];
  body.alive = true;
  body.shapeType = def.shape;
  body.center = def.center;
  body.scale = SafeScale(def.scale);
  body.mass = def.mass;
  body.kinematic = def.kinematic;
  body.trigger = def.trigger;
  body.enabled = def.enabled;
  body.layer = def.layer;
  body.userData = def.userData;
  body.inWorld = false;
  body.movingSlot = -1;
  body.movedSinceStep = false;

  switch (def.shape) {
    case ShapeType::Box:
      body.shape = MakeBox(def.halfExtents);
      break;
    case ShapeType::Sphere:
      body.baseRadius = std::max(def.radius, kMinScale);
      body.shape = std::make_unique<btSphereShape>(body.baseRadius);
      break;
    case ShapeType::Mesh: {
      PLATFORM_ASSERT(def.meshIndices.size() % 3 == 0);
      body.mesh = std::make_unique<btTriangleMesh>(/*use32bitIndices=*/true, /*use4componentVertices=*/false);
      for (size_t i = 0; i + 2 < def.meshIndices.size(); i += 3) {
        const uint32_t a = def.meshIndices[i], b = def.meshIndices[i + 1], c = def.meshIndices[i + 2];
        PLATFORM_ASSERT(a < def.meshVertices.size() && b < def.meshVertices.size() && c < def.meshVertices.size());
        body.mesh->addTriangle(ToBullet(def.meshVertices[a]), ToBullet(def.meshVertices[b]),
                               ToBullet(def.meshVertices[c]));
      }
      if (body.mesh->getNumTriangles() == 0) {
        // Bullet cannot build a tree of nothing; an empty mesh collides with nothing.
        LogWarning("physics: mesh body without triangles; it gets a point-sized box");
        body.mesh.reset();
        body.shapeType = ShapeType::Box;
        body.shape = MakeBox(Vector3(kMinScale));
        break;
      }
      if (!def.kinematic) LogWarning("physics: a mesh body cannot move freely; it stays kinematic");
      body.meshTree = std::make_unique<btBvhTriangleMeshShape>(body.mesh.get(), /*useQuantizedAabbCompression=*/true);
      body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.meshTree.get(), btVector3(1, 1, 1));
      break;
    }
  }
  ApplyShapeScale(body.shapeType, *body.shape, body.scale);

  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape.get());
  info.m_startWorldTransform = BodyTransform(def.pose, body.center, body.scale);
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  info.m_linearSleepingThreshold = m.settings.sleepLinearThreshold;
  info.m_angularSleepingThreshold = m.settings.sleepAngularThreshold;
  body.rigid = std::make_unique<btRigidBody>(info);
  body.rigid->setUserIndex(static_cast<int>(index));

  ++m.aliveCount;
  Reinsert(body);
  return IdOf(index);
}

void PhysicsWorld::DestroyBody(BodyId id) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  TakeOut(body);
  body.rigid.reset();
  body.shape.reset();
  body.meshTree.reset();
  body.mesh.reset();
  body.alive = false;
  body.userData = nullptr;
  // Zero stays the null generation even after four billion reuses of one slot.
  body.generation = body.generation == UINT32_MAX ? 1 : body.generation + 1;
  impl_->freeSlots.push_back(id.index);
  --impl_->aliveCount;
}

bool PhysicsWorld::IsValid(BodyId id) const {
  return id.generation != 0 && id.index < impl_->bodies.size() && impl_->bodies[id.index].alive &&
         impl_->bodies[id.index].generation == id.generation;
}

PhysicsWorld::Body& PhysicsWorld::Get(BodyId id) {
  PLATFORM_ASSERT(IsValid(id));
  return impl_->bodies[id.index];
}

const PhysicsWorld::Body& PhysicsWorld::Get(BodyId id) const {
  PLATFORM_ASSERT(IsValid(id));
  return impl_->bodies[id.index];
}

BodyId PhysicsWorld::IdOf(uint32_t index) const { return BodyId{index, impl_->bodies[index].generation}; }

void PhysicsWorld::TakeOut(Body& body) {
  StopFollowing(body);
  if (!body.inWorld) return;
  impl_->world.removeRigidBody(body.rigid.get());
  body.inWorld = false;
  --impl_->inWorldCount;
  // A body that comes back later must be able to enter a trigger it still overlaps again.
  ForgetTriggerPairs(static_cast<uint32_t>(body.rigid->getUserIndex()));
}

void PhysicsWorld::PutIn(Body& body) {
  Impl& m = *impl_;
  m.world.addRigidBody(body.rigid.get(), LayerGroup(body.layer), -1);
  body.inWorld = true;
  ++m.inWorldCount;
  ++m.insertionsSinceRebalance;
}

void PhysicsWorld::Reinsert(Body& body) {
  // Done with the body out of the world: addRigidBody decides from the flags whether the body
  // joins the simulated list, gets gravity and sleeps, and re-adding drops stale pairs.
  TakeOut(body);
  btRigidBody& r = *body.rigid;
  const int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  const int triggerFlag = body.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  const btVector3 zero(0, 0, 0);
  r.setLinearVelocity(zero);
  r.setAngularVelocity(zero);
  r.clearForces();
  r.setInterpolationWorldTransform(r.getWorldTransform());
  r.setInterpolationLinearVelocity(zero);
  r.setInterpolationAngularVelocity(zero);
  // Static and kinematic bodies keep no island; a stale tag would send their contacts to the
  // island they belonged to while they were dynamic.
  r.setIslandTag(-1);
  r.setCompanionId(-1);

  if (body.IsKinematicNow()) {
    r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
    // Mass 0 also sets CF_STATIC_OBJECT, which keeps the body out of Bullet's simulated list; a
    // kinematic body with mass could be pushed by the solver.
    r.setMassProps(0, zero);
    r.updateInertiaTensor();
    // Kinematic bodies sleep until code moves them (not DISABLE_DEACTIVATION, which would keep
    // every resting kinematic body awake and refreshed each step).
    r.forceActivationState(ISLAND_SLEEPING);
  } else {
    PLATFORM_ASSERT(body.mass > 0);
    r.setCollisionFlags(flags | triggerFlag);
    btVector3 inertia(0, 0, 0);
    body.shape->calculateLocalInertia(body.mass, inertia);
    r.setMassProps(body.mass, inertia);  // clears CF_STATIC_OBJECT
    r.updateInertiaTensor();
    // Forced: plain activate() is ignored while a body is in DISABLE_DEACTIVATION.
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0);
  }
  if (body.enabled) PutIn(body);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Body& body = Get(id);
  SetMode(id, kinematic, body.trigger);
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
  Body& body = Get(id);
  SetMode(id, body.kinematic, trigger);
}

void PhysicsWorld::SetMode(BodyId id, bool kinematic, bool trigger) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  if (body.kinematic == kinematic && body.trigger == trigger) return;
  if (!kinematic && body.shapeType == ShapeType::Mesh)
    LogWarning("physics: a mesh body cannot move freely; it stays kinematic");
  body.kinematic = kinematic;
  body.trigger = trigger;
  Reinsert(body);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  if (body.enabled == enabled) return;
  body.enabled = enabled;
  if (enabled)
    Reinsert(body);
  else
    TakeOut(body);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  PLATFORM_ASSERT(layer >= 0 && layer < LayerMask::kLayerCount);
  Body& body = Get(id);
  body.layer = layer;
  // Pairing ignores layers, so only the proxy's group (read by queries) changes.
  if (btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle()) proxy->m_collisionFilterGroup = LayerGroup(layer);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Body& body = Get(id);
  body.mass = mass;
  if (body.IsKinematicNow()) return;
  PLATFORM_ASSERT(mass > 0);
  btVector3 inertia(0, 0, 0);
  body.shape->calculateLocalInertia(mass, inertia);
  body.rigid->setMassProps(mass, inertia);
  body.rigid->updateInertiaTensor();
}

void PhysicsWorld::SetScale(BodyId id, const Vector3& scale) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  const Vector3 safe = SafeScale(scale);
  if (safe == body.scale) return;
  const Pose pose = GetPose(id);
  body.scale = safe;
  ApplyShapeScale(body.shapeType, *body.shape, body.scale);
  body.rigid->setWorldTransform(BodyTransform(pose, body.center, body.scale));
  body.rigid->setInterpolationWorldTransform(body.rigid->getWorldTransform());
  if (!body.IsKinematicNow()) SetMass(id, body.mass);  // inertia follows the size
  if (body.inWorld) {
    body.rigid->activate(true);
    impl_->world.updateSingleAabb(body.rigid.get());
  }
}

bool PhysicsWorld::IsKinematic(BodyId id) const { return Get(id).IsKinematicNow(); }
bool PhysicsWorld::IsTrigger(BodyId id) const { return Get(id).trigger; }
bool PhysicsWorld::IsEnabled(BodyId id) const { return Get(id).enabled; }
int PhysicsWorld::Layer(BodyId id) const { return Get(id).layer; }
float PhysicsWorld::Mass(BodyId id) const { return Get(id).mass; }
void* PhysicsWorld::UserData(BodyId id) const { return Get(id).userData; }

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  btRigidBody& r = *body.rigid;
  const btTransform t = BodyTransform(pose, body.center, body.scale);
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  if (body.IsKinematicNow()) {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    body.movedSinceStep = false;
  } else if (body.inWorld) {
    r.activate(true);
  }
  // Sleeping and static bodies keep their boxes until someone moves them: this is that moment.
  if (body.inWorld) impl_->world.updateSingleAabb(&r);
}

void PhysicsWorld::MoveKinematic(BodyId id, const Pose& pose) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  if (!body.IsKinematicNow() || !body.inWorld) {
    SetPose(id, pose);
    return;
  }
  btRigidBody& r = *body.rigid;
  // The interpolation transform keeps the last stepped pose; the step turns the difference into
  // the body's velocity.
  r.setWorldTransform(BodyTransform(pose, body.center, body.scale));
  body.movedSinceStep = true;
  if (body.movingSlot < 0) {
    Impl& m = *impl_;
    body.movingSlot = static_cast<int>(m.movingKinematics.size());
    m.movingKinematics.push_back(&r);
    m.movingIndices.push_back(static_cast<uint32_t>(r.getUserIndex()));
    r.forceActivationState(ACTIVE_TAG);
  }
  impl_->world.updateSingleAabb(&r);
}

void PhysicsWorld::StopFollowing(Body& body) {
  if (body.movingSlot < 0) return;
  Impl& m = *impl_;
  const size_t slot = static_cast<size_t>(body.movingSlot);
  const size_t last = m.movingKinematics.size() - 1;
  if (slot != last) {
    m.movingKinematics[slot] = m.movingKinematics[last];
    m.movingIndices[slot] = m.movingIndices[last];
    m.bodies[m.movingIndices[slot]].movingSlot = static_cast<int>(slot);
  }
  m.movingKinematics.pop_back();
  m.movingIndices.pop_back();
  body.movingSlot = -1;
  body.movedSinceStep = false;
  if (body.inWorld) {
    body.rigid->setLinearVelocity(btVector3(0, 0, 0));
    body.rigid->setAngularVelocity(btVector3(0, 0, 0));
    body.rigid->forceActivationState(ISLAND_SLEEPING);
  }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const Body& body = Get(id);
  const btTransform& t = body.rigid->getWorldTransform();
  Pose pose;
  pose.rotation = FromBullet(t.getRotation());
  pose.position = FromBullet(t.getOrigin()) - pose.rotation * (body.center * body.scale);
  return pose;
}

void PhysicsWorld::ApplyForceAtPoint(BodyId id, const Vector3& force, const Vector3& worldPoint) {
  PLATFORM_ASSERT(!impl_->stepping);
  Body& body = Get(id);
  if (body.IsKinematicNow() || !body.inWorld) return;
  btRigidBody& r = *body.rigid;
  // applyForce does not wake a sleeper, and a sleeper ignores its forces.
  r.activate(true);
  // Bullet clears forces after every stepSimulation call and Step() makes exactly one substep per
  // call, so this force acts for exactly one 1/60 s step.
  r.applyForce(ToBullet(force), ToBullet(worldPoint) - r.getCenterOfMassPosition());
}

Vector3 PhysicsWorld::LinearVelocity(BodyId id) const { return FromBullet(Get(id).rigid->getLinearVelocity()); }
Vector3 PhysicsWorld::AngularVelocity(BodyId id) const { return FromBullet(Get(id).rigid->getAngularVelocity()); }

void PhysicsWorld::SetLinearVelocity(BodyId id, const Vector3& velocity) {
  Body& body = Get(id);
  if (body.IsKinematicNow()) return;
  body.rigid->setLinearVelocity(ToBullet(velocity));
  if (body.inWorld) body.rigid->activate(true);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& velocity) {
  Body& body = Get(id);
  if (body.IsKinematicNow()) return;
  body.rigid->setAngularVelocity(ToBullet(velocity));
  if (body.inWorld) body.rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  const Body& body = Get(id);
  if (body.IsKinematicNow()) return body.movingSlot < 0;
  // WANTS_DEACTIVATION: the body has been still for the deactivation time and waits only for the
  // rest of its island (see the class comment).
  const int state = body.rigid->getActivationState();
  return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION;
}

void PhysicsWorld::ReserveForPlay(int bodies) {
  if (bodies <= 0) return;
  // Bullet's aligned allocation asks its hook for the size plus a pointer and the alignment's slack.
  constexpr std::size_t kAlignedExtra = sizeof(void*) + 15;
  const std::size_t proxy = sizeof(btDbvtProxy) + kAlignedExtra, node = sizeof(btDbvtNode) + kAlignedExtra;
  const auto n = static_cast<std::size_t>(bodies);
  // A re-inserted proxy takes a leaf and an inner node of the tree.
  ReserveBulletBlocks(node, 2 * n);
  ReserveBulletBlocks(proxy, n + (SameBulletBlockClass(proxy, node) ? 2 * n : 0));
  // A fallen tile rests on the floor and against a neighbour: a few manifolds, about six contact
  // points in all (the heaviest level's larger pack peaks at 256 points for its 44 bodies).
  Impl& m = *impl_;
  m.world.ReserveBodies(bodies);
  m.dispatcher.Reserve(m.dispatcher.getNumManifolds() + 4 * bodies);
  m.solver.Reserve(m.world.NonStaticBodyCount() + bodies, 6 * bodies);
  m.world.getSimulationIslandManager()->getUnionFind().allocate(m.world.getNumCollisionObjects() + bodies);
  // The trees' traversal stacks grow with their depth, which follows the logarithm of their leaves.
  const int depth = 128 * (1 + std::bit_width(static_cast<unsigned>(m.world.getNumCollisionObjects() + bodies)));
  for (btDbvt& tree : m.broadphase.m_sets) tree.m_stkStack.reserve(depth);
  for (int i = 0; i < m.broadphase.m_rayTestStacks.size(); ++i) m.broadphase.m_rayTestStacks[i].reserve(depth);
}

void PhysicsWorld::Step() {
  Impl& m = *impl_;
  PLATFORM_ASSERT(!m.stepping);

  // Bullet's broadphase trees are built by inserting one leaf at a time; bodies laid out along a
  // line make them into long chains, and every later insertion or removal walks the
  // chain. Bodies that stay put move into the resting tree STAGECOUNT steps after they arrived, so
  // both trees are rebuilt once that has happened.
  if (m.rebalanceCountdown < 0 && m.insertionsSinceRebalance >= std::max(kRebalanceMinInsertions, m.inWorldCount / 4)) {
    m.rebalanceCountdown = btDbvtBroadphase::STAGECOUNT + 1;
    m.insertionsSinceRebalance = 0;
  }

  m.stepping = true;
  {
    // Bullet reads the sleeping delay from one process-wide variable, and only while it steps a
    // world; set for this world's step alone, every world keeps its own setting (worlds step one
    // at a time, on the engine's one thread) and Bullet's value is left as it was found.
    const btScalar saved = gDeactivationTime;
    gDeactivationTime = m.settings.deactivationTime;
    m.world.stepSimulation(kFixedStep, 1, kFixedStep);
    gDeactivationTime = saved;
  }
  m.stepping = false;

  if (m.rebalanceCountdown >= 0 && m.rebalanceCountdown-- == 0) {
    // Top-down splits all the way: Bullet's default finishes groups of up to 128 leaves bottom-up,
    // which is cubic in the group size and costs milliseconds per thousand bodies.
    m.broadphase.m_sets[0].optimizeTopDown(kBottomUpLeaves);
    m.broadphase.m_sets[1].optimizeTopDown(kBottomUpLeaves);
  }

  // A kinematic body not moved before this step got zero velocity from it and can sleep again.
  for (size_t i = m.movingKinematics.size(); i-- > 0;) {
    Body& body = m.bodies[m.movingIndices[i]];
    if (body.movedSinceStep)
      body.movedSinceStep = false;
    else
      StopFollowing(body);
  }
  // Bullet refreshes boxes at the start of a step, before it moves anything; queries between
  // steps need them where the bodies are now.
  m.world.updateAabbs();
  // A body Bullet put to sleep in this step was not integrated in it, so active bodies are all
  // that moved.
  moved_.clear();
  const btAlignedObjectArray<btRigidBody*>& simulated = m.world.getNonStaticRigidBodies();
  for (int i = 0; i < simulated.size(); ++i)
    if (simulated[i]->isActive()) moved_.push_back(IdOf(static_cast<uint32_t>(simulated[i]->getUserIndex())));
  UpdateTriggerEntries();
}

void PhysicsWorld::ForgetTriggerPairs(uint32_t index) {
  auto& pairs = impl_->touchingBefore;
  std::erase_if(pairs, [index](uint64_t key) {
    return static_cast<uint32_t>(key >> 32) == index || static_cast<uint32_t>(key) == index;
  });
}

void PhysicsWorld::UpdateTriggerEntries() {
  Impl& m = *impl_;
  // A trigger volume is a body without contact response: its manifolds with the bodies inside it
  // exist (the dispatcher still builds them) but the solver never sees them. Manifolds also keep
  // points up to a small distance outside, so only a penetrating point counts as inside.
  m.touching.clear();
  const int manifoldCount = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifoldCount; ++i) {
    const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const bool aSenses = !a->hasContactResponse();
    const bool bSenses = !b->hasContactResponse();
    if (!aSenses && !bSenses) continue;
    bool inside = false;
    for (int p = 0; p < manifold->getNumContacts() && !inside; ++p)
      inside = manifold->getContactPoint(p).getDistance() < 0;
    if (!inside) continue;
    const uint64_t ia = static_cast<uint32_t>(a->getUserIndex());
    const uint64_t ib = static_cast<uint32_t>(b->getUserIndex());
    if (aSenses) m.touching.push_back(ia << 32 | ib);
    if (bSenses) m.touching.push_back(ib << 32 | ia);
  }
  std::sort(m.touching.begin(), m.touching.end());
  m.touching.erase(std::unique(m.touching.begin(), m.touching.end()), m.touching.end());

  entries_.clear();
  auto before = m.touchingBefore.begin();
  for (uint64_t key : m.touching) {
    while (before != m.touchingBefore.end() && *before < key) ++before;
    if (before != m.touchingBefore.end() && *before == key) continue;
    entries_.push_back({IdOf(static_cast<uint32_t>(key >> 32)), IdOf(static_cast<uint32_t>(key))});
  }
  std::swap(m.touching, m.touchingBefore);
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
  const Impl& m = *impl_;
  Stats s;
  s.bodies = m.aliveCount;
  s.bodiesInWorld = m.inWorldCount;
  s.simulatedBodies = m.world.NonStaticBodyCount();
  for (const Body& body : m.bodies)
    if (body.alive && body.inWorld && body.rigid->isActive()) ++s.awakeBodies;
  s.movingKinematics = static_cast<int>(m.movingKinematics.size());
  s.manifolds = m.dispatcher.getNumManifolds();
  s.overlappingPairs = const_cast<btDbvtBroadphase&>(m.broadphase).getOverlappingPairCache()->getNumOverlappingPairs();
  return s;
}

}  // namespace platform
