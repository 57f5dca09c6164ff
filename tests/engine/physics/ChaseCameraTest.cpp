#include "engine/physics/ChaseCamera.hpp"

#include <algorithm>

#include "engine/physics/PhysicsFixture.hpp"

namespace sc::testing {
namespace {

class ChaseCameraTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    json camera = {
        {"name", "Camera"}, {"position", vec(50, 50, 50)}, {"components", {{{"type", "ChaseCamera"}}}}};
    json second = cart("Second", 1, vec(30, 0, 0), 90);
    second["active"] = false;
    load(json::array({ground(), cart("Cart", 4, vec(0, 0, 0)), second, camera}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
  }
  /// Camera place relative to the current cart: (distance behind on the ground, height).
  Vec2 offset() {
    const Transform& c = Vehicle::current->object()->transform();
    Vec3 d = cam->transform().position() - c.position();
    return {std::hypot(d.x, d.z), d.y};
  }
  SceneObject* cam = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, StartsBehindTheCartLookingAtItAndFollowsSmoothly) {
  runtime.frame(kFrame);
  EXPECT_NEAR(cam->transform().position().x, 0, 1e-3);
  EXPECT_NEAR(cam->transform().position().z, -chase->distance, 1e-3);
  EXPECT_NEAR(cam->transform().position().y, chase->height, 1e-3);
  Vec3 toCart = glm::normalize(Vec3(0, chase->lookHeight, 0) - cam->transform().position());
  EXPECT_GT(glm::dot(cam->transform().forward(), toCart), 0.9999f);

  // Driving off, the camera lags behind its place, then keeps up.
  Vehicle& v = vehicle("/Cart");
  for (int i = 0; i < 60; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
  }
  EXPECT_GT(offset().x, chase->distance + 0.5f);
  EXPECT_LT(offset().x, chase->distance + 6);
  EXPECT_LT(cam->transform().position().z, object("/Cart")->transform().position().z);
}

TEST_F(ChaseCameraTest, NextViewMovesToTheHighViewSmoothlyAndBack) {
  run(0.5f);
  chase->NextView();
  EXPECT_EQ(chase->view, 1);
  runtime.frame(kFrame);
  float h = offset().y;
  EXPECT_GT(h, chase->height);
  EXPECT_LT(h, chase->farHeight - 1);  // on its way, not jumped
  run(4);
  EXPECT_NEAR(offset().y, chase->farHeight, 0.05f);
  EXPECT_NEAR(offset().x, chase->farDistance, 0.05f);
  chase->NextView();
  EXPECT_EQ(chase->view, 0);
  run(4);
  EXPECT_NEAR(offset().y, chase->height, 0.05f);
}

TEST_F(ChaseCameraTest, ANewlyShownCartIsFollowedFromBehindAtOnce) {
  run(0.5f);
  object("/Second")->show();  // the current vehicle is the one shown last
  runtime.frame(kFrame);
  Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, 30 - chase->distance, 1e-2);  // the second cart faces +x
  EXPECT_NEAR(p.z, 0, 1e-2);
}

// A wall across the road behind a cart facing +z: a static box whose front face is at z = -3.
class ChaseCameraWallTest : public PhysicsFixture {
 protected:
  static constexpr float kWallFront = -3;
  void SetUp() override {
    json camera = {
        {"name", "Camera"}, {"position", vec(0, 3, -7)}, {"components", {{{"type", "ChaseCamera"}}}}};
    load(json::array({ground(), staticBox("Wall", vec(0, 4, kWallFront - 1), vec(30, 8, 2)),
                      cart("Cart", 4, vec(0, 0, 0)), camera}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
  }
  /// Fails when the camera stands inside the wall or behind its front face.
  void expectInFront(const char* when) {
    Vec3 p = cam->transform().position();
    EXPECT_GE(p.z, kWallFront + chase->clearance - 0.05f) << when << ": camera at z " << p.z;
  }
  SceneObject* cam = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraWallTest, PullsInFrontOfAWallAndRisesWhenReversingIntoIt) {
  runtime.frame(kFrame);
  expectInFront("parked");
  EXPECT_LT(cam->transform().position().z, 0);  // still behind the cart

  Vehicle& v = vehicle("/Cart");
  float lowest = 1;
  for (int i = 0; i < 240; ++i) {
    v.throttle = -1;
    runtime.frame(kFrame);
    expectInFront("reversing");
    lowest = std::fmin(lowest, cam->transform().forward().y);
  }
  // Backed up to the wall: the camera looks down on the cart, not into the wall.
  EXPECT_LT(object("/Cart")->transform().position().z, -1.0f);
  EXPECT_GT(cam->transform().position().y, chase->height);
  EXPECT_LT(cam->transform().forward().y, -0.5f);

  // Driving away, it falls back to its place behind the cart.
  for (int i = 0; i < 300; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
  }
  v.throttle = 0;
  v.brake = 1;
  run(3);
  EXPECT_NEAR(cam->transform().position().y, chase->height, 0.1f);
}

// In a full-lock turn the camera keeps closer behind the cart than plain smoothing would.
TEST_F(ChaseCameraTest, LagsLessInASharpTurn) {
  auto worstAngle = [&](float catchUp) {
    chase->turnCatchUp = catchUp;
    Vehicle& v = vehicle("/Cart");
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
      v.throttle = 1;
      v.steer = i > 60 ? 1.0f : 0.0f;
      runtime.frame(kFrame);
      const Transform& c = Vehicle::current->object()->transform();
      Vec3 back = -c.forward(), seen = cam->transform().position() - c.position();
      back.y = seen.y = 0;
      worst = std::fmax(
          worst, std::acos(std::clamp(glm::dot(glm::normalize(back), glm::normalize(seen)), -1.0f, 1.0f)));
    }
    return worst;
  };
  float plain = worstAngle(0);
  SetUp();  // the same drive again from the start
  float quick = worstAngle(chase->turnCatchUp);
  EXPECT_GT(plain, 0.2f) << "the drive is not a sharp turn";
  EXPECT_LT(quick, plain * 0.7f) << "plain " << plain << " rad, with catch-up " << quick << " rad";
}

}  // namespace
}  // namespace sc::testing
