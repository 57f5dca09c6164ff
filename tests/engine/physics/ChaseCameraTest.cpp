#include "engine/physics/ChaseCamera.hpp"

#include <algorithm>

#include "engine/headless/HeadlessScreen.hpp"
#include "engine/physics/FrameOnEntry.hpp"
#include "engine/physics/PhysicsFixture.hpp"
#include "platform/Services.hpp"
#include "platform/ViewCamera.hpp"

namespace sc::testing {
namespace {

/// A window of a given size for the camera to frame in; the one installed before comes back.
class WindowOf {
 public:
  WindowOf(int w, int h) : screen_(w, h), before_(services().screen) { services().screen = &screen_; }
  ~WindowOf() { services().screen = before_; }

 private:
  HeadlessScreen screen_;
  Screen* before_;
};

json chaseCamera(json fields = json::object()) {
  fields["type"] = "ChaseCamera";
  return {
      {"name", "Camera"},
      {"position", vec(50, 50, 50)},
      {"components",
       {{{"type", "ViewCamera"}, {"fieldOfView", 60}, {"leastWideView", 60}, {"nearPlane", 0.3f}}, fields}}};
}

/// A cart whose one solid box is `size` (width, height, length), standing on the ground.
json boxCart(const std::string& name, json size, json position, float heading = 0) {
  json c = cart(name, 4, position, heading);
  float h = size[1].get<float>();
  c["components"][2] = {{"type", "BoxVolume"}, {"center", vec(0, h / 2, 0)}, {"size", size}};
  return c;
}

class ChaseCameraTest : public PhysicsFixture {
 protected:
  void SetUp() override { build(json::object()); }
  void build(json fields) {
    json second = cart("Second", 1, vec(30, 0, 0), 90);
    second["active"] = false;
    load(json::array({ground(), cart("Cart", 4, vec(0, 0, 0)), second, chaseCamera(std::move(fields))}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
    lens = cam->find<ViewCamera>();
  }
  /// Where `p` falls on the screen: x the share of the half width right of the centre, y the share
  /// of the height from the top; z is its depth (negative behind the camera).
  Vec3 onScreen(Vec3 p) const {
    const float aspect = static_cast<float>(screen().width()) / static_cast<float>(screen().height());
    const float t = std::tan(lens->verticalFov(aspect) * 0.5f * kDegToRad);
    Vec3 local = glm::inverse(cam->transform().rotation()) * (p - cam->transform().position());
    return {local.x / (local.z * t * aspect), (1 - local.y / (local.z * t)) / 2, local.z};
  }
  /// Screen height of the horizon straight ahead of the camera.
  float horizonAt() const {
    Vec3 f = cam->transform().forward();
    f.y = 0;
    return onScreen(cam->transform().position() + glm::normalize(f) * 1e5f).y;
  }
  Vec3 cartAim() const {
    const Transform& c = Vehicle::current->object()->transform();
    return c.position() + Vec3(0, 0.75f, 0);  // half the test cart's 1.5-unit box
  }
  /// Camera place relative to the current cart: (distance on the ground, height).
  Vec2 offset() const {
    Vec3 d = cam->transform().position() - Vehicle::current->object()->transform().position();
    return {std::hypot(d.x, d.z), d.y};
  }
  WindowOf window{1280, 720};
  SceneObject* cam = nullptr;
  ChaseCamera* chase = nullptr;
  ViewCamera* lens = nullptr;
};

// The behind view frames by the screen in a wide, a square-ish and a tall window alike.
TEST_F(ChaseCameraTest, PutsTheHorizonAThirdDownAndTheCartLowInEveryWindowShape) {
  for (auto [w, h] : {std::pair{1280, 720}, {800, 600}, {720, 1000}}) {
    WindowOf window(w, h);
    SetUp();
    runtime.frame(kFrame);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_NEAR(horizonAt(), chase->horizon, 0.01f);
    Vec3 c = onScreen(cartAim());
    EXPECT_NEAR(c.x, 0, 1e-3f);
    EXPECT_NEAR(c.y, chase->cartAt, 0.01f);
    EXPECT_LT(cam->transform().position().z, -4);  // behind the cart, which faces +z
    // A tall window keeps the sides of the road: the view is at least 60 degrees wide.
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    float wide = 2 * std::atan(std::tan(lens->verticalFov(aspect) * 0.5f * kDegToRad) * aspect) * kRadToDeg;
    EXPECT_GE(wide, 59.9f);
    EXPECT_EQ(lens->verticalFov(aspect) > 60.01f, w < h);
  }
}

TEST_F(ChaseCameraTest, StandsFurtherBackAndHigherForATallerCart) {
  auto placeFor = [&](float height) {
    load(json::array({ground(), boxCart("Cart", vec(2, height, 4), vec(0, 0, 0)), chaseCamera()}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
    lens = cam->find<ViewCamera>();
    runtime.frame(kFrame);
    return offset();
  };
  Vec2 low = placeFor(1.4f), tall = placeFor(3.2f);
  EXPECT_GT(tall.x, low.x * 1.2f);
  EXPECT_GT(tall.y, low.y * 1.2f);
  EXPECT_GT(chase->cartSize(), 3.2f * 1.2f);
}

TEST_F(ChaseCameraTest, FollowsSmoothlyWithTheCartHeldInItsPlaceOnTheScreen) {
  runtime.frame(kFrame);
  const Vec2 parked = offset();
  Vehicle& v = vehicle("/Cart");
  for (int i = 0; i < 60; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
    EXPECT_NEAR(onScreen(cartAim()).y, chase->cartAt, 0.01f);
  }
  // Driving off, the camera lags behind its place, then keeps up.
  EXPECT_GT(offset().x, parked.x + 0.5f);
  EXPECT_LT(offset().x, parked.x + 6);
  EXPECT_LT(cam->transform().position().z, object("/Cart")->transform().position().z);
}

TEST_F(ChaseCameraTest, NextViewGlidesToAHighViewLookingDownAndBack) {
  run(0.5f);
  const Vec2 behind = offset();
  chase->NextView();
  EXPECT_EQ(chase->view, 1);
  runtime.frame(kFrame);
  EXPECT_GT(offset().y, behind.y);
  EXPECT_LT(offset().y, behind.y + 1);  // on its way, not jumped
  run(4);
  float down = std::asin(-cam->transform().forward().y) * kRadToDeg;
  EXPECT_NEAR(down, chase->highPitch, 0.5f);
  EXPECT_NEAR(onScreen(cartAim()).y, chase->highCartAt, 0.01f);
  EXPECT_GT(offset().y, 2 * behind.y);
  chase->NextView();
  EXPECT_EQ(chase->view, 0);
  run(4);
  EXPECT_NEAR(offset().y, behind.y, 0.05f);
  EXPECT_NEAR(offset().x, behind.x, 0.05f);
}

TEST_F(ChaseCameraTest, ANewlyShownCartIsFollowedFromBehindAtOnce) {
  run(0.5f);
  const Vec2 behind = offset();
  object("/Second")->show();  // the current vehicle is the one shown last
  runtime.frame(kFrame);
  Vec3 p = cam->transform().position();
  EXPECT_NEAR(p.x, 30 - behind.x, 1e-2);  // the second cart faces +x
  EXPECT_NEAR(p.z, 0, 1e-2);
}

// What passes right by the lens is not drawn: the near plane stands out, but never so far
// that it would cut into the cart; what stands between them is drawn see-through, the cart not.
TEST_F(ChaseCameraTest, KeepsTheLensClearWithoutCuttingIntoTheCart) {
  runtime.frame(kFrame);
  EXPECT_FLOAT_EQ(lens->nearPlane, chase->lensClear);
  EXPECT_LT(glm::length(lens->sightTo - cartAim()), 1e-4f);
  EXPECT_FLOAT_EQ(lens->sightReach, chase->sightReach);
  EXPECT_EQ(lens->sightSubject, object("/Cart"));
  chase->reach = 0.5f;  // right by the cart
  run(3);
  float toCart = glm::length(cartAim() - cam->transform().position());
  EXPECT_LT(lens->nearPlane, toCart * 0.5f);
  EXPECT_GE(lens->nearPlane, 0.3f);  // the scene's own near plane is the nearest
}

TEST_F(ChaseCameraTest, PlacesTheGuideAtItsHeightOfTheScreenAtTheCartsDepthSizedToTheView) {
  json guide = {{"name", "Guide"}};
  json second = cart("Second", 1, vec(30, 0, 0), 90);
  second["active"] = false;
  load(json::array(
      {ground(), cart("Cart", 4, vec(0, 0, 0)), second, guide, chaseCamera({{"guide", "/Guide"}})}));
  cam = object("/Camera");
  chase = cam->find<ChaseCamera>();
  lens = cam->find<ViewCamera>();
  SceneObject* g = object("/Guide");
  for (int view : {0, 1}) {
    chase->view = view;
    run(4);
    Vec3 at = onScreen(g->transform().position());
    EXPECT_NEAR(at.x, 0, 1e-3f);
    EXPECT_NEAR(at.y, view ? chase->highGuideAt : chase->guideAt, 0.01f);
    EXPECT_NEAR(at.z, onScreen(cartAim()).z, 0.01f);
    // One unit of it spans `guideSize` of the view's height; the view's depth stretches it out.
    float viewHeight = 2 * at.z * std::tan(lens->verticalFov(16.0f / 9) * 0.5f * kDegToRad);
    Vec3 s = g->transform().localScale();
    EXPECT_NEAR(s.x / viewHeight, chase->guideSize, 1e-3f);
    EXPECT_GT(s.z, s.x * (view ? 1.05f : 1.5f));
  }
}

// A wall across the road behind a cart facing +z: a static box whose front face is at z = -12,
// out of the camera's way until the cart backs up to it.
class ChaseCameraWallTest : public PhysicsFixture {
 protected:
  static constexpr float kWallFront = -12;
  void SetUp() override {
    load(json::array({ground(), staticBox("Wall", vec(0, 4, kWallFront - 1), vec(30, 8, 2)),
                      cart("Cart", 4, vec(0, 0, 0)), chaseCamera()}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
  }
  /// Fails when the camera stands inside the wall or behind its front face.
  void expectInFront(const char* when) {
    Vec3 p = cam->transform().position();
    EXPECT_GE(p.z, kWallFront + chase->clearance - 0.05f) << when << ": camera at z " << p.z;
  }
  float height() { return cam->transform().position().y - object("/Cart")->transform().position().y; }
  WindowOf window{1280, 720};
  SceneObject* cam = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraWallTest, PullsInFrontOfAWallAndRisesWhenReversingIntoIt) {
  run(0.5f);
  expectInFront("parked");
  const float parkedHeight = height(), parkedZ = cam->transform().position().z;
  EXPECT_LT(parkedZ, -5);  // well behind the cart, the wall out of its way

  Vehicle& v = vehicle("/Cart");
  for (int i = 0; i < 900 && object("/Cart")->transform().position().z > kWallFront + 3; ++i) {
    v.throttle = -1;
    runtime.frame(kFrame);
    expectInFront("reversing");
  }
  run(1);
  // Backed up to the wall: the camera looks down on the cart, not into the wall.
  EXPECT_LT(object("/Cart")->transform().position().z, kWallFront + 3.5f);
  EXPECT_GT(height(), parkedHeight + 1);
  EXPECT_LT(cam->transform().forward().y, -0.6f);

  // Driving away, it falls back to its place behind the cart.
  for (int i = 0; i < 300; ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
  }
  v.throttle = 0;
  v.brake = 1;
  run(3);
  EXPECT_NEAR(height(), parkedHeight, 0.1f);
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

// The hand-over: a trigger on the cart's way with a child beside the road and a gift.
class HandOverViewTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    json frame = {
        {"type", "FrameOnEntry"}, {"tag", "Player"}, {"places", json::array({"/Kid", "/Gift", "/Gone"})}};
    json gone = {{"name", "Gone"}, {"position", vec(-40, 0, 40)}, {"active", false}};
    load(json::array({ground(),
                      cart("Cart", 4, vec(0, 0, 0)),
                      chaseCamera(),
                      triggerBox("Delivery", vec(0, 1, 12), vec(8, 2, 4), json::array({frame})),
                      {{"name", "Kid"}, {"position", vec(14, 0, 13)}},
                      {{"name", "Gift"}, {"position", vec(15, 0, 14)}},
                      gone}));
    cam = object("/Camera");
    chase = cam->find<ChaseCamera>();
    lens = cam->find<ViewCamera>();
  }
  bool inView(Vec3 p) const {
    const float t = std::tan(lens->verticalFov(16.0f / 9) * 0.5f * kDegToRad);
    Vec3 l = glm::inverse(cam->transform().rotation()) * (p - cam->transform().position());
    return l.z > 0 && std::fabs(l.x / (l.z * t * 16 / 9)) < 0.9f && std::fabs(l.y / (l.z * t)) < 0.9f;
  }
  SceneObject* cam = nullptr;
  ChaseCamera* chase = nullptr;
  ViewCamera* lens = nullptr;
};

TEST_F(HandOverViewTest, TheEntryTurnsTheCameraToFrameTheCartTheChildAndTheGiftFromTheSide) {
  Vehicle& v = vehicle("/Cart");
  for (int i = 0; i < 600 && !chase->framing(); ++i) {
    v.throttle = 1;
    runtime.frame(kFrame);
  }
  ASSERT_TRUE(chase->framing()) << "the cart never reached the delivery point";
  runtime.frame(kFrame);
  EXPECT_EQ(lens->sightReach, 0) << "the shot frames more than the cart: nothing turns see-through";
  v.throttle = 0;
  v.brake = 1;
  EXPECT_FALSE(inView(object("/Kid")->transform().position()));  // beside the road, out of the chase view
  run(3);
  for (const char* p : {"/Kid", "/Gift", "/Cart"})
    EXPECT_TRUE(inView(object(p)->transform().position())) << p;
  // Close enough that they are more than specks: within three times the group's reach.
  Vec3 mid = (object("/Kid")->transform().position() + object("/Cart")->transform().position()) * 0.5f;
  EXPECT_LT(
      glm::length(cam->transform().position() - mid),
      3 * glm::length(object("/Gift")->transform().position() - object("/Cart")->transform().position()));
}

TEST_F(HandOverViewTest, OnlyABodyWithTheTagTurnsTheCamera) {
  SceneObject* delivery = object("/Delivery");
  SceneObject* kid = object("/Kid");
  runtime.frame(kFrame);
  EXPECT_TRUE(runtime.deliverTrigger(delivery, Contact{nullptr, kid}));
  EXPECT_FALSE(chase->framing());
  EXPECT_TRUE(runtime.deliverTrigger(delivery, Contact{nullptr, object("/Cart")}));
  EXPECT_TRUE(chase->framing());
}

}  // namespace
}  // namespace sc::testing
