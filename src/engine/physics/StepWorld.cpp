#include "engine/physics/StepWorld.hpp"

#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace sc {

// The island manager's two passes over every object, over those that are not static: a static
// object keeps the island tag -1 they give it, and no pass reads its companion id but for
// "converted already" (>= 0), which a static one never is.
class StepWorld::Islands final : public btSimulationIslandManager {
 public:
  explicit Islands(StepWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    int index = 0;
    btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
    for (int i : world_.moving()) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
  }

  void storeIslandActivationState(btCollisionWorld* colWorld) override {
    int index = 0;
    btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
    for (int i : world_.moving()) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = i;  // its place in the collision object array
        o->setCompanionId(-1);
        index++;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  StepWorld& world_;
};

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base made a plain island manager and owns it; this one takes its place.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands(*this);
}

void StepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  // What the island passes would give a static object at once, as they skip it from now on: a body
  // made static while in an island would otherwise keep that island's tag, and its touches with
  // moving bodies be solved with the wrong island.
  if (o->isStaticObject()) {
    o->setIslandTag(-1);
    o->setCompanionId(-2);
    o->setHitFraction(btScalar(1.));
  }
  movingStale_ = true;
}

void StepWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  movingStale_ = true;
}

void StepWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  movingStale_ = true;
}

const std::vector<int>& StepWorld::moving() {
  if (movingStale_) {
    moving_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (!m_collisionObjects[i]->isStaticObject()) moving_.push_back(i);
    movingStale_ = false;
  }
  return moving_;
}

void StepWorld::updateAabbs() {
  // Static objects sleep (Bullet puts them to sleep as they come in), and a sleeping object's
  // bounds are left alone unless every one is forced.
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (int i : moving()) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->isActive()) updateSingleAabb(o);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i : moving()) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace sc
