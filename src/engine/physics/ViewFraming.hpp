#pragma once
// The chase camera's geometry, without a scene to run in: where on the
// screen a direction falls for a field of view, the turn that keeps a point
// at a height of the screen, a cart's extent, and the shot that frames a
// group of places from their side.

#include <vector>

#include "platform/Math.hpp"

namespace sc {

class SceneObject;

namespace framing {

/// Angle in radians below the view's axis of the screen row `share` of the view's height from
/// its top, for a vertical field of view of `vfovDeg` degrees (negative above the axis).
float belowAxis(float share, float vfovDeg);

/// Rotation of a camera at `from` that sees `target` centred left to right and `share` of the
/// view's height from its top, world up staying up on the screen.
Quat keepAt(Vec3 from, Vec3 target, float share, float vfovDeg);

/// Direction in the camera's own frame (z forward, scaled to z = 1) of the screen point `at`:
/// x the share of the half width right of the centre, y the share of the height from the top.
Vec3 screenRay(Vec2 at, float vfovDeg, float aspect);

/// A cart's extent in its own frame, scene units.
struct Extent {
  float top = 0;     // highest point above its origin
  float length = 0;  // front to back
  float front = 0;   // from its origin forward to its front (the team's noses)
  float back = 0;    // from its origin back to its rear
  float side = 0;    // from its origin to its widest side
};
/// The extent of the meshes and solid boxes on `cart` and below it, shown or not.
Extent extentOf(const SceneObject& cart);

/// What a view keeps in sight (as its ViewCamera says): meshes near the line from `eye` to `to`
/// are drawn see-through and hide nothing.
struct Sight {
  Vec3 eye{0}, to{0};
  float reach = 0;  // units round the line; 0: nothing is see-through
};

/// The shown, opaque meshes whose boxes the segment from `from` to `to` crosses, leaving out
/// `skip` and everything below it (the cart) and what `sight` draws see-through: what stands
/// between a camera and what it follows. Their objects, in scene order, each once.
std::vector<const SceneObject*> between(const std::vector<SceneObject*>& objects, Vec3 from, Vec3 to,
                                        const SceneObject* skip, const Sight& sight = {});
/// How far along the segment from `from` to `to` (0..1) the first such mesh stands; 1 when none.
float firstHit(const std::vector<SceneObject*>& objects, Vec3 from, Vec3 to, const SceneObject* skip,
               const Sight& sight = {});

/// A camera place and the point it looks at, world units.
struct Shot {
  Vec3 place{0}, look{0};
};
/// The shot that frames every one of the `cart`'s points (at least one) and the `places`, each
/// `pad` units round: three-quarters from the side, across the line from the cart to the places,
/// on the side `from` stands, looking `elevationDeg` degrees down.
Shot sideOn(const std::vector<Vec3>& cart, const std::vector<Vec3>& places, float pad, Vec3 from,
            float elevationDeg, float vfovDeg, float aspect);

}  // namespace framing
}  // namespace sc
