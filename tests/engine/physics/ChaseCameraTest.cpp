#include "engine/physics/ChaseCamera.hpp"

#include "engine/physics/PhysicsFixture.hpp"

namespace sc::testing {
namespace {

class ChaseCameraTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    json camera = {{"name", "Camera"}, {"position", vec(50, 50, 50)}, {"components", {{{"type", "ChaseCamera"}}}}};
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

}  // namespace
}  // namespace sc::testing
