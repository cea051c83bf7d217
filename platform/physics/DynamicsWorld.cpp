#include "platform/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace platform::detail {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration,
                             const std::vector<btRigidBody*>* movingKinematics)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), movingKinematics_(movingKinematics) {
  // Only the passes below decide which boxes are refreshed.
  setForceUpdateAllAabbs(false);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  // Velocity of a kinematic body = its move since the last step; bodies not in the list did not move.
  for (btRigidBody* body : *movingKinematics_) body->saveKinematicState(timeStep);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
  for (btRigidBody* body : *movingKinematics_) updateSingleAabb(body);
}

void DynamicsWorld::calculateSimulationIslands() {
  // Mirrors btSimulationIslandManager::updateActivationState + storeIslandActivationState (with
  // Bullet's static-island optimisation), restricted to the bodies that can belong to an island.
  // buildIslands later reads each element's m_sz as the index into the collision object array.
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  btUnionFind& unionFind = islands.getUnionFind();

  int index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
    body->setCompanionId(-1);
    body->setHitFraction(btScalar(1));
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);

  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
    const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
    if (a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
      unionFind.unite(a->getIslandTag(), b->getIslandTag());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    btTypedConstraint* constraint = m_constraints[i];
    if (!constraint->isEnabled()) continue;
    const btRigidBody& a = constraint->getRigidBodyA();
    const btRigidBody& b = constraint->getRigidBodyB();
    if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
      unionFind.unite(a.getIslandTag(), b.getIslandTag());
  }

  index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) {
      body->setIslandTag(unionFind.find(index));
      unionFind.getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    } else {
      body->setIslandTag(-1);
      body->setCompanionId(-2);
    }
  }
}

}  // namespace platform::detail
