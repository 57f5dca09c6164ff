#pragma once
// Models of the town's things, made of the renderer's primitive shapes:
// houses, shops, trees, lamps, snowmen, fences, light rows, banners, the
// traffic vehicles, the children and Santa on foot. Each returns one object
// whose position is its foot on the ground (unless told otherwise); solid
// ones carry their box collider.

#include <cstdint>
#include <string>
#include <vector>

#include "Geometry.hpp"
#include "SceneJson.hpp"

namespace scenegen {

/// Deterministic random numbers (splitmix64): the same layout always gives the same town.
class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed) {}
  explicit Dice(const std::string& seed);
  uint64_t next();
  /// Uniform in [lo, hi).
  double range(double lo, double hi);
  /// Uniform integer in [0, n).
  int pick(int n);
  bool chance(double p) { return range(0, 1) < p; }

 private:
  uint64_t s_;
};

struct HouseLook {
  double width = 10, depth = 8, height = 6;  // walls, units
  std::string walls, roof;
  int windows = 2;        // on the front, beside the door
  bool upstairs = false;  // a second row of windows
  bool chimney = true;
  bool wreath = false;
};

/// A house whose front (+z of its frame) faces the street; `at` is the centre of its footprint.
json houseModel(const std::string& name, P2 at, double groundY, double heading, const HouseLook& look);
/// A shop: brick or plaster walls, a lit shop window, an awning and a sign (scrolling when `scrolling`).
json shopModel(const std::string& name, P2 at, double groundY, double heading, const HouseLook& look,
               bool scrolling);
/// A snow-covered pine of height about 6 times `scale`; `simple`: one cone instead of two tiers; `trunk`:
/// its trunk is solid (trees no cart can reach have none).
json treeModel(const std::string& name, P2 at, double groundY, double scale, bool simple = false,
               bool trunk = true);
/// A street lamp with its light, knocked over by a cart (a resting body).
json lampModel(const std::string& name, P2 at, double groundY);
/// A snowman, knocked over by a cart.
json snowmanModel(const std::string& name, P2 at, double groundY, double heading);
/// A straight fence (or hedge) from `a` to `b`, knocked over by a cart.
json fenceModel(const std::string& name, P2 a, P2 b, double groundY, bool hedge);
/// A row of bulbs from `a` to `b` at `height`, hidden at first, chased by LightPanal; posts at both ends.
/// It falls as one when a cart knocks a post; so does a banner.
json lightRowModel(const std::string& name, P2 a, P2 b, double groundY, double height, int bulbs);
/// A banner over a road between two posts at `a` and `b`, its texture scrolled by loopbg.
json bannerModel(const std::string& name, P2 a, P2 b, double groundY, double speed);
/// A traffic vehicle ("car", "van" or "truck") facing +z, painted `colour`.
json vehicleModel(const std::string& name, const std::string& kind, const json& colour);
/// A child who walks to the cart once its flag "Idle" is set (style "kid").
json kidModel(const std::string& name, P2 at, double groundY, double heading, int look);
/// Santa on foot, walking (style "walk"), with the visible figure that boarding switches off.
json santaModel(const std::string& name);
/// One of the town square's decorations around a big tree at `centre`.
json squareVariant(const std::string& kind, P2 centre, double groundY);
/// The town square's big tree with its star.
json squareTree(P2 centre, double groundY);

/// The materials and textures the props use (merged into the scene's assets).
json propAssets();

}  // namespace scenegen
