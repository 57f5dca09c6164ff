#pragma once
#include <vector>

#include "engine/physics/ViewFraming.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {

class SceneObject;
class Vehicle;

/// Put on the camera object: follows the current vehicle smoothly after every frame, from
/// behind it (view 0) or from high above it, looking down (view 1). Both views frame the cart
/// by the screen, whatever the window's shape: behind it the horizon sits `horizon` of the
/// view's height from the top and the cart `cartAt`, from a distance that grows with the
/// cart's size; the high view looks `highPitch` degrees down. It catches up faster the further
/// the cart has turned away from it, pulls in (and rises) in front of any static box between it
/// and the cart, so no house or wall ever comes between them or holds the camera, and moves the
/// near plane of its ViewCamera out, so that a post or branch passing by the lens is not drawn.
/// After every move it places `guide` (the guidance arrows) at a height of the screen, sized to
/// the view. Asked to frame a hand-over, it turns to show the cart and the given places.
class ChaseCamera : public Component {
  SC_COMPONENT(ChaseCamera)
 public:
  int view = 0;           // 0 behind, 1 high
  float horizon = 0.33f;  // behind view: the horizon's height on the screen, share of the view from its top
  float cartAt = 0.7f;    // behind view: the cart's height on the screen, share from the top
  float reach = 2.6f;     // behind view: distance to the cart, in cart sizes
  float highPitch = 52;   // high view: degrees the camera looks down
  float highCartAt = 0.64f;  // high view: the cart's height on the screen, share from the top
  float highReach = 5;       // high view: distance to the cart, in cart sizes
  float leastSize = 3.2f;    // units: a smaller cart is framed as one of this size
  float smoothing = 4;       // how fast the camera closes on its place, 1/s
  float turnCatchUp = 20;    // extra closing rate per radian the cart has turned away from it, 1/s
  float clearance = 0.5f;    // radius kept free of static colliders, units; 0 passes through them
  float lift = 3;  // how far above its place the camera rises when a wall pushes it all the way in, units
  float lensClear = 2.5f;        // units before the lens where nothing is drawn (less close to the cart)
  float sightReach = 1;          // units round the line to the cart within which meshes are drawn see-through
  SceneObject* guide = nullptr;  // placed in the view after every move; none: nothing is placed
  float guideAt = 0.58f;         // behind view: the guide's height on the screen, share from the top
  float highGuideAt = 0.36f;     // high view: likewise
  float guideSize = 0.08f;  // share of the view's height (or width, when narrower) a unit of the guide spans

  /// Switches to the next view (the camera button).
  void NextView();
  /// From now on frames the cart together with `places` (those shown), from their side.
  void frameWith(const std::vector<SceneObject*>& places);
  /// Whether a hand-over is being framed.
  bool framing() const { return framing_; }
  /// The cart's size the camera frames by, units (after it has followed one).
  float cartSize() const;
  /// The point of the cart the camera keeps in view, world units (after it has followed one).
  Vec3 aimedAt() const { return aimedAt_; }
  /// Moves the camera toward its place.
  void afterFrame() override;
  void onCreate() override;
  void onActivate() override;

 private:
  /// `want` pulled in toward `aim` until a sphere of `clearance` touches no static box, and raised
  /// over the height of `place` (where it should be) the nearer to `aim` it is pulled.
  Vec3 keepClear(Vec3 aim, Vec3 want, Vec3 place) const;
  /// The hand-over's shot of the cart (its middle `aim`, facing `forward`) with the places.
  framing::Shot handOverShot(Vec3 forward, Vec3 aim, float vfov, float aspect) const;
  /// Puts `guide` on the screen of a camera at its current pose seeing `aim`.
  void placeGuide(Vec3 aim, float vfov, float aspect);

  /// A cart further than this (units) from where it was a frame before was put there: the camera jumps too.
  static constexpr float kJump = 8;

  Ref<Vehicle> followed_;
  Vec3 heading_{0, 0, 1};  // last horizontal direction of the cart
  framing::Extent extent_;
  Vec3 aimedAt_{0};
  float share_ = 0.7f;        // the cart's height on the screen now, easing to the view's
  float guideShare_ = 0.58f;  // the guide's, likewise
  float sceneNear_ = 0.3f;    // the ViewCamera's near plane in the scene: the nearest it goes
  bool framing_ = false;
  float framed_ = 0;  // 0..1: how far the turn to the hand-over's shot has gone
  std::vector<Ref<SceneObject>> places_;
  Vec3 lastAt_{0, 0, 0};  // where the cart was at the last frame
};

}  // namespace sc
