#pragma once
// Bullet's discrete dynamics world with its per-step passes narrowed to the bodies that can
// change. Internal to platform/physics: nothing outside includes Bullet.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform::detail {

/// Bullet walks every collision object several times per step (kinematic state, bounding boxes,
/// island tags), so a scene of 10,000 resting kinematic bodies would pay for all of them while ten fall.
/// Here those passes visit only the dynamic bodies and the kinematic bodies that moved:
/// - saveKinematicState: kinematic bodies in `movingKinematics` only;
/// - updateAabbs: awake dynamic bodies and moving kinematic bodies (static and sleeping bodies
///   keep their boxes; whoever moves them refreshes the box at once);
/// - calculateSimulationIslands: the same union-find Bullet does over non-static bodies, walked
///   over m_nonStaticRigidBodies instead of the whole object array.
/// Static and kinematic bodies must carry island tag -1 (set when they change mode).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration, const std::vector<btRigidBody*>* movingKinematics);

  void updateAabbs() override;
  int NonStaticBodyCount() const { return m_nonStaticRigidBodies.size(); }
  /// Room in the world's lists for `bodies` more dynamic bodies than it holds.
  void ReserveBodies(int bodies) {
    m_nonStaticRigidBodies.reserve(m_nonStaticRigidBodies.size() + bodies);
    m_collisionObjects.reserve(m_collisionObjects.size() + bodies);
  }

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void calculateSimulationIslands() override;

 private:
  const std::vector<btRigidBody*>* movingKinematics_;
};

}  // namespace platform::detail
