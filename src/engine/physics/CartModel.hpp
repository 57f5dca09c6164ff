#pragma once
// One cart on Bullet's raycast vehicle: four wheels on rays at the corners
// of the cart's solid boxes, all four driven, the front two steered, and the
// controller around them:
//   - throttle drives forward; negative throttle brakes while the cart rolls
//     forward and reverses once it stands (reverse tops out at a third of
//     the top speed); brake brakes;
//   - an automatic gearbox over Vehicle::gears forward gears and reverse;
//     a change takes 0.1 s without drive and ends with Vehicle::changeGear,
//     which calls the gear-change hook;
//   - steering eases toward the input and its lock narrows with speed so the
//     cart turns without sliding or rolling over;
//   - standing still without input the wheels are braked (no creep);
//   - with the engine killed the cart is pinned where it stood;
//   - lying on its side or roof for a second it is set back on its wheels;
//   - fallen far below the lowest static collider it is put back where it
//     last stood on all four wheels;
//   - pressed against a wall (a static box) more than about 35 degrees from
//     head-on, it turns along the wall instead of standing there, and its
//     front wheels are not turned into the wall: glancing blows slide off
//     houses and the town's edge, head-on ones stop it; caught on a wall's
//     corner it turns away from it; nor does a blow tip it up the wall
//     (its team's bumper meets walls high up).

#include <memory>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/Math.hpp"

namespace sc {

class Vehicle;

/// The broadphase group of carts: a body whose mask leaves it out touches no cart, nor a cart's wheels.
constexpr int kCartGroup = 1 << 10;

class CartModel {
 public:
  /// A cart on `chassis`, whose solid boxes span `lo`..`hi` in the cart
  /// object's frame; `com` is the centre of mass in that frame (centreOfMass).
  CartModel(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 lo, Vec3 hi, Vec3 com);
  ~CartModel();
  CartModel(const CartModel&) = delete;
  CartModel& operator=(const CartModel&) = delete;

  /// Centre of mass of a cart spanning `lo`..`hi`: at axle height, between the wheels.
  static Vec3 centreOfMass(Vec3 lo, Vec3 hi);
  /// Height (object frame) below which the solid boxes are cut away, leaving room for the wheels (and
  /// for kerbs: at least 0.35 units above the ground, about 0.1 above a kerb with the springs fully pressed).
  static float chassisBottom(Vec3 lo, Vec3 hi);

  /// Adds the vehicle to the world / takes it out.
  void attach();
  void detach();
  /// Before the Bullet step: reads the input of `v`, runs the gearbox, sets wheel forces.
  void beforeStep(Vehicle& v, float dt);
  /// Before the Bullet step of a cart whose controller is disabled: no drive, rolling only.
  void coast();
  /// After the Bullet step: measured speed, pinning, righting, falling out; `floorY` is the lowest static
  /// collider.
  void afterStep(Vehicle& v, float dt, float floorY);
  /// Code moved the cart: the new place is where it stands (and is held, when pinned).
  void teleported();
  /// Wheels touching the ground after the last step.
  int wheelsOnGround() const;

 private:
  void pin();
  /// The chassis' deepest contact with a wall: the face's outward normal (horizontal; zero when none), the
  /// point, and whether it lies near the face's end (the wall's corner).
  struct WallContact {
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool atCorner = false;
  };
  WallContact wallPush() const;
  /// Turns a cart pressed obliquely against a wall along it and keeps a wall from tipping it up (see above).
  void turnAlongWall(const Vehicle& v);
  void setPose(const btTransform& xf);
  void rightItself();

  btDiscreteDynamicsWorld& world_;
  btRigidBody& chassis_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool attached_ = false;
  float wheelBase_ = 2;
  float rideHeight_ = 0.5f;  // centre of mass above the ground at rest
  float steerNow_ = 0;       // -1..1, eased
  int pendingGear_ = 0;
  int shiftSteps_ = 0;  // steps left in a gear change
  bool pinned_ = false;
  btTransform pinPose_;
  btTransform lastStanding_;
  float upsideDown_ = 0;  // seconds spent on its side or roof
};

}  // namespace sc
