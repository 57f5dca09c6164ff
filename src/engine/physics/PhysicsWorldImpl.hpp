#pragma once
// Inside of the physics world, shared by PhysicsWorld.cpp (the scene's
// records, static colliders, stepping), PhysicsBodies.cpp (rigid bodies) and
// PhysicsTriggers.cpp (trigger entries).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/CartModel.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/StepWorld.hpp"
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Vehicle.hpp"

namespace sc {

class GroundPlane;

/// The broadphase group of furniture a cart has knocked over (debris), which no cart touches any more.
constexpr int kDebrisGroup = 1 << 11;
/// Seconds a knocked resting body still touches carts: the blow itself, not what it lies on afterwards.
constexpr float kDebrisAfter = 0.5f;

/// How many records ahead the passes over every node and collider fetch the objects those point at: a
/// town's objects lie all over the heap, so the passes wait on memory, not on work.
constexpr size_t kFetchAhead = 8;
inline void fetchAhead(const void* p) { __builtin_prefetch(p); }
/// An object's hierarchy fields and transform, which every step reads.
inline void fetchObject(const SceneObject* o) {
  fetchAhead(o);
  fetchAhead(&o->transform());
}

struct PhysicsWorld::Impl {
  explicit Impl(Runtime& r);
  ~Impl();

  // ---- records -------------------------------------------------------------
  /// A scene object whose world transform the world needs: one with a collider, a body or a
  /// ground plane, or an ancestor of one. Its object is watched: what changes there is noted.
  struct Node {
    SceneObject* obj = nullptr;
    SceneObject* parentObj = nullptr;
    int parent = -1;
    std::vector<int> children;   // nodes
    std::vector<int> colliders;  // on this node's object
    int body = -1;               // the body on this node's object, or -1
    Affine world;
    uint64_t stamp = 0;  // changes whenever `world` changes
    // What `world` was made from.
    Vec3 localPos{0, 0, 0}, localScale{1, 1, 1};
    Quat localRot{1, 0, 0, 0};
    uint64_t parentStamp = ~0ull;
  };
  /// One BoxVolume.
  struct Collider {
    BoxVolume* box = nullptr;
    SceneObject* obj = nullptr;
    int node = -1;
    int body = -1;  // owning body, or -1: static
    bool solidInWorld = false;
    OrientedBox obb;  // world box, as of node stamp `obbStamp` and the box's own fields below
    uint64_t obbStamp = 0;
    Vec3 obbCenter{0, 0, 0}, obbSize{0, 0, 0};
    OrientedBox placed;  // static solids: where the Bullet object stands
    float lowY = 0;      // static solids: bottom of their bounds
    std::unique_ptr<btBoxShape> shape;
    Vec3 shapeHalf{-1, -1, -1};
    std::unique_ptr<btRigidBody> rb;
    std::vector<int> inside;  // triggers: colliders overlapping at the last test, ascending
    // What changed is looked at again; the rest costs nothing.
    uint64_t changedAt = 0;    // the step in which something of it last changed
    bool liveTrigger = false;  // in `liveTriggers`
    bool retest = false;       // a fresh entry was held back: test this trigger again next step
    bool staleStatic = false;  // in `staleStatics`
  };
  /// One Body, and the Bullet body made for it.
  struct BodyRec final : BodyBackend {
    Impl* impl = nullptr;
    int index = 0;
    Body* body = nullptr;
    SceneObject* obj = nullptr;
    Vehicle* vehicle = nullptr;
    int node = -1;
    std::vector<int> boxes;   // colliders on it, solid and trigger
    std::vector<int> solids;  // colliders in the current shape
    std::vector<char> built;  // per entry of `boxes`: solid and live at the last build
    bool live = false, kinematic = false, reportedMass = false;
    bool resting = false;        // Body::resting: asleep it is a static object in Bullet (PhysicsResting.cpp)
    bool asStatic = false;       // resting bodies: held as a static object now
    float knocked = 0;           // resting bodies: seconds awake since built
    bool debris = false;         // knocked long enough: no cart touches it any more
    btVector3 inertia{0, 0, 0};  // resting bodies: the inertia to wake with
    uint64_t restStamp = 0;      // resting bodies held static: the node stamp of where the object stood
    bool restStampSet = false;
    float mass = 1;
    Vec3 com{0, 0, 0};                      // centre of mass in the object's frame
    Vec3 cartLo{0, 0, 0}, cartHi{0, 0, 0};  // carts: bounds of the solid boxes, object frame
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<CartModel> cart;
    Vec3 storedVelocity{0, 0, 0};
    // What the world wrote into the object, to notice code moving it.
    bool written = false;
    Vec3 writtenPos{0, 0, 0};
    Quat writtenRot{1, 0, 0, 0};
    Affine writtenParent;

    Vec3 velocity() const override;
    void setVelocity(Vec3 v) override;
    void setAngularVelocity(Vec3 w) override;
    void setDrag(float linearDrag) override;
  };
  struct Plane {
    GroundPlane* plane = nullptr;
    int node = -1;
    bool inWorld = false;
    Affine at;
    std::unique_ptr<btStaticPlaneShape> shape;
    std::unique_ptr<btRigidBody> rb;
  };

  // ---- building ---------------------------------------------------------------
  void makeWorld();
  void build(Scene& scene);
  void clear();
  void buildNodes();
  int needNode(SceneObject* o);
  /// Computes every node's world transform (at a build).
  void updateAllNodes();
  /// Takes what the scene noted since the last take: the nodes of changed objects and those
  /// below them are computed again, and their colliders marked as changed in this step.
  void takeChanges();
  /// Computes node `i` again from its parent and its local transform, then the nodes below it
  /// whose parent changed.
  void refreshNode(int i);
  /// Collider `i` changed in this step (place, fields, liveness): looked at again.
  void markCollider(int i);
  /// Body `i` is looked at again by every pass of the step (it was left out while asleep and unchanged).
  void stir(int i) {
    if (i >= 0) quiet[static_cast<size_t>(i)] = 0;
  }
  void buildBody(BodyRec& b);
  /// A solid box of a body in its object's frame.
  struct LocalBox {
    Vec3 center;
    glm::mat3 axes;
    Vec3 half;
    bool bumper = false;  // a cart's box that only blocks
  };
  /// A cart's centre of mass and bounds from its boxes; cuts upright boxes off above the wheels.
  static void fitCart(BodyRec& b, std::vector<LocalBox>& local);
  /// The centre of the boxes' volume in the object's frame (units); the origin without boxes.
  static Vec3 volumeCentre(const std::vector<LocalBox>& local);
  /// The body's collision shape around its centre of mass; `minHalf` gets its smallest half extent (units).
  static btCollisionShape* shapeFor(BodyRec& b, const std::vector<LocalBox>& local, float& minHalf);
  /// The inertia of `mass` (kg) in `shape`, a cart's bumpers left out.
  static btVector3 inertiaOf(const BodyRec& b, btCollisionShape* shape, const std::vector<LocalBox>& local,
                             float mass);
  /// A box shape of half size `half` (units) whose margin lies inside it.
  static std::unique_ptr<btBoxShape> boxShape(Vec3 half);
  void dropBody(BodyRec& b);
  // Resting bodies (PhysicsResting.cpp).
  /// Holds `b` as a static object in Bullet (asleep: no step works on it), or wakes it as a dynamic one.
  void restAsStatic(BodyRec& b);
  void wakeResting(BodyRec& b);
  /// Before the step: wakes the resting bodies that carts (and awake resting bodies) may reach in it.
  void wakeRestingNear(float dt);
  /// After the step: a knocked body awake for kDebrisAfter goes out of the carts' way (neither their boxes
  /// nor their wheels touch it); one that Bullet put to sleep is held as a static object again.
  void settleResting(float dt);
  /// Records the object's place as what the world last wrote, so that the body is not put there again.
  void markWritten(BodyRec& b);
  /// Whether the body moves this step: a resting body asleep does not.
  static bool movesThisStep(const BodyRec& b) {
    return b.live && (!b.resting || (!b.asStatic && b.rb->isActive()));
  }

  // ---- each step ----------------------------------------------------------------
  /// Every static collider, as at a build.
  void syncStatics();
  /// The static colliders that changed since they were last synced, in scene order.
  void syncChangedStatics();
  /// Static collider `i`: in or out of the Bullet world, placed where its box is now.
  void syncStatic(size_t i);
  /// The lowest bottom of the static solids and the up-facing ground planes.
  void updateFloor();
  void syncPlanes();
  void syncBodies();
  void writeBack();
  const OrientedBox& worldBox(int collider);
  Affine parentWorld(int node) const;
  bool colliderLive(int collider) const;
  // Trigger entries (PhysicsTriggers.cpp).
  void deliverTriggers();
  /// Triggers go in or out of `liveTriggers` as the colliders changed in this step say.
  void updateLiveTriggers();
  /// Whether trigger `t` may see other entries than at its last test.
  bool needsTest(int t) const;
  /// Tests trigger `t` and delivers its fresh entries; returns whether game code ran.
  bool testTrigger(int t);
  /// Whether what the world holds agrees with the scene as it stands: every node's world,
  /// every static collider's place and liveness, the live triggers and the floor (tests).
  bool trackingAgrees(std::string& why) const;
  /// The bodies' part of it: liveness, the boxes each is built with, where each asleep one stands.
  bool bodiesAgree(std::string& why) const;

  Runtime& runtime;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<StepWorld> world;

  Scene* scene = nullptr;
  uint64_t steps = 0;
  float floorY = 0;
  std::vector<Node> nodes;
  std::unordered_map<const SceneObject*, int> nodeOf;
  std::vector<SceneObject*> nodeObjects;  // objects that need a node, before ancestors are added
  std::vector<Collider> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  // Per body: asleep as a static object with nothing of it noted since the sync that found it so.
  // The step's passes over the bodies leave such a one out: a still street of furniture costs them
  // nothing. Whatever could change what a pass does with it stirs it first (a note on its object,
  // a mark on one of its colliders, its node moved, a wake).
  std::vector<char> quiet;
  /// Calls `f` with every body that is not quiet, in order.
  template <class F>
  void eachStirred(F&& f) {
    for (size_t i = 0; i < bodies.size(); ++i)
      if (!quiet[i]) f(*bodies[i]);
  }
  std::vector<Plane> planes;
  std::vector<int> candidates, now;  // scratch for trigger queries
  uint64_t nextStamp = 1;
  // Change tracking: what the scene noted, the colliders changed in this step, the static
  // colliders to sync at the next step, the live triggers (ascending).
  std::vector<SceneObject*> changedObjects;
  std::vector<int> changedNow, staleStatics, liveTriggers;
  bool floorStale = true;
  bool allChanged = true;  // the first step after a build looks at everything
};

}  // namespace sc
