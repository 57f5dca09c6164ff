#pragma once
// Bullet's dynamics world with its passes over every collision object at each
// step (the kinematic state, the bounds, the islands' activation) made to go
// over the objects that can move only: in a town of thousands of still boxes,
// those passes were most of what a step cost in Bullet. What each pass does to
// an object is unchanged, in the same order; still boxes keep what the
// unchanged passes would give them at every step (no island, bounds refreshed
// by the world's own code when it moves one).

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace sc {

class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config);

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;

  /// Places in the collision object array of the objects that are not static, ascending.
  const std::vector<int>& moving();

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  class Islands;
  std::vector<int> moving_;
  bool movingStale_ = true;
};

}  // namespace sc
