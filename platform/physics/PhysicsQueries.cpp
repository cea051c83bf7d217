// The queries of PhysicsWorld: rays, sphere casts and overlap tests by layer mask.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {
namespace {

// Bullet's default test is two-sided (the query's group against the body's mask as well), which
// would hide any body whose own mask leaves the query out. A layer mask is one-sided: it only
// asks whether the body's layer is in it.
bool InMask(const btBroadphaseProxy* proxy, LayerMask mask) {
  return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask.value) != 0;
}

struct MaskedRay final : btCollisionWorld::ClosestRayResultCallback {
  MaskedRay(const btVector3& from, const btVector3& to, LayerMask m) : ClosestRayResultCallback(from, to), mask(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy, mask); }
  LayerMask mask;
};

// Collects every body whose shape touches or overlaps the query object.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* q, LayerMask m, bool first, std::vector<const btCollisionObject*>& out)
      : query(q), mask(m), stopAtFirst(first), found(out) {
    found.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (stopAtFirst && !found.empty()) return false;
    return InMask(proxy, mask);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* other = a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }

  const btCollisionObject* query;
  LayerMask mask;
  bool stopAtFirst;
  std::vector<const btCollisionObject*>& found;
};

// Skips the bodies the sphere overlapped where it started (see PhysicsWorld::SphereCast).
struct MaskedSweep final : btCollisionWorld::ClosestConvexResultCallback {
  MaskedSweep(const btVector3& from, const btVector3& to, LayerMask m,
              const std::vector<const btCollisionObject*>& skip)
      : ClosestConvexResultCallback(from, to), mask(m), skipped(skip) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!InMask(proxy, mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return std::find(skipped.begin(), skipped.end(), object) == skipped.end();
  }

  LayerMask mask;
  const std::vector<const btCollisionObject*>& skipped;
};

bool UnitDirection(const Vector3& direction, btVector3& out) {
  const float length = glm::length(direction);
  if (!(length > 1e-5f)) return false;
  out = ToBullet(direction / length);
  return true;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask) const {
  btVector3 dir;
  if (!(maxDistance > 0) || !UnitDirection(direction, dir)) return std::nullopt;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = from + dir * maxDistance;
  MaskedRay ray(from, to, mask);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = FromBullet(ray.m_hitPointWorld);
  hit.normal = FromBullet(ray.m_hitNormalWorld.normalized());
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.body = IdOf(static_cast<uint32_t>(ray.m_collisionObject->getUserIndex()));
  return hit;
}

std::optional<RayHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                               float length, LayerMask mask) const {
  btVector3 dir;
  if (!(length > 0) || !(radius > 0) || !UnitDirection(direction, dir)) return std::nullopt;
  btSphereShape sphere(radius);

  // Bullet's sweep reports a body the sphere starts in only when the sweep moves deeper into it,
  // at distance 0, and skips it otherwise. Skipping it always gives one rule for every direction,
  // the same as a ray started inside a body: only what the cast newly meets counts.
  btCollisionObject start;
  start.setCollisionShape(&sphere);
  start.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(origin)));
  OverlapCollector overlapping(&start, mask, /*stopAtFirst=*/false, impl_->queryOverlapping);
  impl_->world.contactTest(&start, overlapping);

  const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBullet(origin) + dir * length);
  MaskedSweep sweep(from.getOrigin(), to.getOrigin(), mask, overlapping.found);
  impl_->world.convexSweepTest(&sphere, from, to, sweep);
  if (!sweep.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = FromBullet(sweep.m_hitPointWorld);
  hit.normal = FromBullet(sweep.m_hitNormalWorld.normalized());
  hit.distance = sweep.m_closestHitFraction * length;
  hit.body = IdOf(static_cast<uint32_t>(sweep.m_hitCollisionObject->getUserIndex()));
  return hit;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::vector<BodyId>& out) const {
  out.clear();
  if (!(radius > 0)) return 0;
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCollector collector(&query, mask, /*stopAtFirst=*/false, impl_->queryFound);
  impl_->world.contactTest(&query, collector);
  for (const btCollisionObject* object : collector.found)
    out.push_back(IdOf(static_cast<uint32_t>(object->getUserIndex())));
  std::sort(out.begin(), out.end());
  return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, LayerMask mask) const {
  if (!(radius > 0)) return false;
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCollector collector(&query, mask, /*stopAtFirst=*/true, impl_->queryFound);
  impl_->world.contactTest(&query, collector);
  return !collector.found.empty();
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             LayerMask mask, std::vector<BodyId>& out) const {
  out.clear();
  const Vector3 h = glm::abs(halfExtents);
  if (!(std::min({h.x, h.y, h.z}) > 0)) return 0;
  btBoxShape box(ToBullet(h));
  // A thin margin: the box's edges are rounded by it, and the test should be the box as given.
  box.setMargin(std::min(0.01f, 0.1f * std::min({h.x, h.y, h.z})));
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(btTransform(ToBullet(glm::normalize(rotation)), ToBullet(center)));
  OverlapCollector collector(&query, mask, /*stopAtFirst=*/false, impl_->queryFound);
  impl_->world.contactTest(&query, collector);
  for (const btCollisionObject* object : collector.found)
    out.push_back(IdOf(static_cast<uint32_t>(object->getUserIndex())));
  std::sort(out.begin(), out.end());
  return static_cast<int>(out.size());
}

}  // namespace platform
