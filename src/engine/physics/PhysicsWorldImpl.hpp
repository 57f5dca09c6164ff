#pragma once
// Inside of the physics world, shared by PhysicsWorld.cpp (the scene's
// records, static colliders, stepping), PhysicsBodies.cpp (rigid bodies) and
// PhysicsTriggers.cpp (trigger entries).

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/CartModel.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/PhysicsWorld.hpp"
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
  /// A scene object whose world transform the world needs each step.
  struct Node {
    SceneObject* obj = nullptr;
    SceneObject* parentObj = nullptr;
    int parent = -1;
    int body = -1;  // the body whose object this is or lies below (-1: none): it moves when that body moves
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
    std::vector<int> inside;  // triggers: colliders overlapping at the last step, ascending
    // Static boxes: whether the box was a trigger when this step's sync read it (no game code has run
    // since, until the trigger pass delivers its first entry); -1 for a body's boxes, which it skips.
    int8_t triggerAtSync = -1;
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
  void updateNodes(bool bodiesOnly);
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
  static bool awake(const BodyRec& b) { return b.live && (!b.resting || (!b.asStatic && b.rb->isActive())); }

  // ---- each step ----------------------------------------------------------------
  void syncStatics();
  void syncPlanes();
  void syncBodies();
  void writeBack();
  const OrientedBox& worldBox(int collider);
  Affine parentWorld(int node) const;
  bool colliderLive(int collider) const;
  /// Fetches ahead what a pass reads of collider `i`: its box, its object's shown flag and its node.
  void fetchCollider(size_t i) const {
    if (i >= colliders.size()) return;
    const Collider& c = colliders[i];
    fetchAhead(c.box);
    fetchAhead(&c.box->trigger);
    fetchAhead(c.obj);
    if (c.node >= 0) fetchAhead(&nodes[c.node].stamp);
  }
  void deliverTriggers();  // PhysicsTriggers.cpp

  Runtime& runtime;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  Scene* scene = nullptr;
  uint64_t steps = 0;
  float floorY = 0;
  std::vector<Node> nodes;
  std::unordered_map<const SceneObject*, int> nodeOf;
  std::vector<SceneObject*> nodeObjects;  // objects that need a node, before ancestors are added
  std::vector<Collider> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<Plane> planes;
  std::vector<int> candidates, now;  // scratch for trigger queries
  uint64_t nextStamp = 1;
};

}  // namespace sc
