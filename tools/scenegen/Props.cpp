/*
 * Turns positions, sizes and look settings into JSON object trees for a winter town: buildings,
 * trees, street furniture, vehicles, figures and the decorations of the square. A builder makes a
 * root object, hangs visible parts on it in local coordinates and, where a cart should bump into
 * something, adds colliders and perhaps a body. Parts name their materials by string, and
 * propAssets at the end defines the names written out here, so the two must change together. Dice
 * is separate: a seeded number source whose results depend on the seed and on the order of calls.
 */
#include "Props.hpp"

#include <cmath>

namespace scenegen {

// std::hash differs between libraries; the text is folded in here so a layout gives the same town everywhere.
Dice::Dice(const std::string& seed) : s_(1469598103934665603ULL) {
  // Reading the text as unsigned char gives bytes above 127 the same value on platforms where
  // plain char is signed. The multiplication after each xor makes the order of letters count, and
  // its overflow wraps by definition.
  for (unsigned char c : seed) s_ = (s_ ^ c) * 1099511628211ULL;
}

// SplitMix64: the state moves on by a fixed odd step and only the returned copy is scrambled. An
// extra or missing call shifts the numbers that later callers get, and so changes what is built
// from the same seed.
uint64_t Dice::next() {
  // The step is stored in s_ before mixing; the lines below work on z alone, so the scrambling
  // never feeds back into the state.
  uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
// fraction is at least 0 and below 1, so a result starts at lo and stays short of hi apart from
// rounding.
double Dice::range(double lo, double hi) {
  return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
}

// Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, which avoids a division by
// zero and leaves the sequence where it was.
int Dice::pick(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

namespace {

// Places an object at a plan position with its own height y, turned about the vertical axis only.
// Callers choose y to suit their origin: half the height for a centred box, the ground itself for
// figures and rows.
json root(const std::string& name, P2 at, double y, double heading) {
  return object(name, {at.x, y, at.z}, {0, heading, 0});
}

// Solid box on the object itself, centred on it.
void solid(json& o, V3 size, V3 centre = {}) { addComponent(o, collider(centre, size)); }

// Street furniture: a body of `mass` kg that stands asleep, like a wall, until a cart knocks it over.
void knockable(json& o, double mass) {
  addComponent(o, {{"type", "Body"}, {"mass", mass}, {"resting", true}});
}

}  // namespace

// The origin is the centre of the wall box, so in local heights -h/2 is the ground and h/2 the top
// of the walls. The front with door and windows faces local +z. Only the wall box is solid; roof,
// chimney and trim have no collider.
json houseModel(const std::string& name, P2 at, double groundY, double heading, const HouseLook& k) {
  const double w = k.width, d = k.depth, h = k.height;
  json o = root(name, at, groundY + h / 2, heading);
  addComponent(o, meshView("box", {w, h, d}, k.walls));
  solid(o, {w, h, d});
  // A box turned 45 degrees about the ridge is a steep snowy gable roof.
  double s = (d + 0.8) / std::sqrt(2.0);
  // The turned square's diagonal is d + 0.8, so the eaves overhang front and back by 0.4 and the
  // ridge stands (d + 0.8) / 2 above the walls. With d = 8, s is about 6.22 and the ridge is 4.4
  // up. The lower half of the box mostly disappears inside the house.
  addChild(o, part("Roof", "box", {0, h / 2, 0}, {w + 0.8, s, s}, k.roof, {45, 0, 0}));
  // At 0.12 d behind the ridge the roof surface is 0.38 d + 0.4 above the walls, so the chimney's
  // centre lies just 0.1 over it and its lower part is buried. With d = 8 it spans 2.34 to 4.74
  // and tops the 4.4 ridge.
  if (k.chimney)
    addChild(o,
             part("Chimney", "box", {w * 0.28, h / 2 + 0.38 * d + 0.5, -d * 0.12}, {0.9, 2.4, 0.9}, "Brick"));
  // The 0.04 offset leaves the back of a door or window slightly sunk in the wall while its face
  // stands proud, so the surfaces don't flicker against each other. A single wide window needs
  // room, so the door then moves aside: with w = 8 it is centred at -1.6 and the window at 1.44.
  const double front = d / 2 + 0.04, doorX = k.windows == 1 ? -w * 0.2 : 0;
  addChild(o, part("Door", "box", {doorX, -h / 2 + 1.15, front}, {1.3, 2.3, 0.12}, "Door"));
  if (k.wreath)
    addChild(o, part("Wreath", "box", {doorX, -h / 2 + 1.95, front + 0.08}, {0.6, 0.6, 0.08}, "Wreath",
                     {0, 0, 45}));
  // These two places apply to any window count other than 1, zero included: such a house gets a
  // pair, one on each side of the centred door.
  const double wx[] = {-w * 0.3, w * 0.3};
  if (k.windows == 1) {
    addChild(o, part("Window0", "box", {w * 0.18, -h / 2 + 2.0, front}, {2.2, 1.4, 0.1}, "WindowLit"));
  } else {
    for (int i = 0; i < 2; ++i)
      addChild(o, part("Window" + std::to_string(i), "box", {wx[i], -h / 2 + 2.0, front}, {1.4, 1.4, 0.1},
                       i ? "WindowLit" : "WindowWarm"));
  }
  // A house gets either an upper front window or a ground-floor one in its +x side wall, never
  // both. The side window is thin along x because it lies on that wall.
  if (k.upstairs) {
    addChild(o, part("WindowUp", "box", {0, h / 2 - 1.25, front}, {1.3, 1.2, 0.1}, "WindowWarm"));
  } else {
    addChild(o, part("WindowSide", "box", {w / 2 + 0.04, -h / 2 + 2.0, 0}, {0.1, 1.3, 1.3}, "WindowLit"));
  }
  return o;
}

// Shares houseModel's origin and front, but reads only the walls, sizes and upstairs flag from the
// look; roof, chimney, wreath and window count have no effect. `scrolling` decides whether the
// sign's picture moves.
json shopModel(const std::string& name, P2 at, double groundY, double heading, const HouseLook& k,
               bool scrolling) {
  const double w = k.width, d = k.depth, h = k.height;
  json o = root(name, at, groundY + h / 2, heading);
  addComponent(o, meshView("box", {w, h, d}, k.walls));
  solid(o, {w, h, d});
  const double front = d / 2 + 0.04;
  addChild(o, part("Roof", "box", {0, h / 2 + 0.2, 0}, {w + 0.5, 0.4, d + 0.5}, "RoofFlat"));
  // The window runs from -0.39 w to 0.23 w and the door is centred at 0.36 w, so they stay apart
  // when w is above 5. With w = 10 the window ends at 2.3 and the door begins at 2.95.
  addChild(o,
           part("ShopWindow", "box", {-w * 0.08, -h / 2 + 1.5, front}, {w * 0.62, 1.8, 0.1}, "ShopWindow"));
  addChild(o, part("Door", "box", {w * 0.36, -h / 2 + 1.15, front}, {1.3, 2.3, 0.12}, "Door"));
  // The awning is 1.6 deep and centred 0.75 in front of the wall, so after its tilt the inner edge
  // still meets the shop front.
  addChild(o, part("Awning", "box", {-w * 0.08, -h / 2 + 2.85, front + 0.75}, {w * 0.7, 0.12, 1.6}, "Awning",
                   {18, 0, 0}));
  // Drawn mirrored (a negative width): box faces show pictures mirrored, and text must read the right way.
  json sign = part("Sign", "box", {0, -h / 2 + 3.9, front + 0.06}, {-w * 0.62, w * 0.155, 0.12}, "ShopSign");
  if (scrolling) addComponent(sign, {{"type", "loopbg"}, {"_Speed", 0.1}});
  addChild(o, sign);
  if (k.upstairs)
    for (int i = 0; i < 2; ++i)
      addChild(o, part("WindowUp" + std::to_string(i), "box", {(i ? 0.28 : -0.28) * w, h / 2 - 1.3, front},
                       {1.3, 1.2, 0.1}, "WindowWarm"));
  return o;
}

// The origin is the middle of the lower cone, raised so that the branches begin 0.2 above the
// ground at scale 1. Heights are multiplied by scale here because the object's own scale resizes
// its parts but not its position. `trunk` false leaves a tree that nothing can hit.
json treeModel(const std::string& name, P2 at, double groundY, double scale, bool simple, bool trunk) {
  json o = object(name, {at.x, groundY + 2.6 * scale, at.z});
  if (scale != 1) o["scale"] = tidy(scale);
  if (simple) {
    // One tall cone: trees away from the streets are seen from afar.
    addComponent(o, meshView("cone", {4.2, 6.8, 4.2}, "Pine"));
    // Overwrites the position set above, since the single cone is taller and its centre sits at
    // 3.6 instead of 2.6. The trunk collider moves down by the same 1.0, so both shapes have a
    // trunk from the ground to 2.2, and they end up almost equally tall.
    o["position"] = vec(at.x, groundY + 3.6 * scale, at.z);
    if (trunk) solid(o, {0.9, 2.2, 0.9}, {0, -2.5, 0});
    return o;
  }
  addComponent(o, meshView("cone", {4.2, 4.8, 4.2}, "Pine"));
  if (trunk) solid(o, {0.9, 2.2, 0.9}, {0, -1.5, 0});  // the trunk under the branches
  addChild(o, part("Top", "cone", {0, 2.6, 0}, {3.0, 3.4, 3.0}, "Pine"));
  return o;
}

// The origin is the middle of the 5.2 post. The collider is wider than the visible post, and the
// light belongs to the head, a child, so it goes down with the lamp when a cart knocks it over.
json lampModel(const std::string& name, P2 at, double groundY) {
  json o = object(name, {at.x, groundY + 2.6, at.z});
  addComponent(o, meshView("box", {0.2, 5.2, 0.2}, "LampPost"));
  solid(o, {0.35, 5.2, 0.35});
  knockable(o, 60);
  json head = part("Head", "box", {0, 2.75, 0}, {0.55, 0.7, 0.55}, "LampGlow");
  addComponent(head, pointLight(colour(1, 0.82, 0.55), 1.3, 15));
  addChild(o, head);
  return o;
}

// The origin is the centre of the bottom ball, half its 1.6 height above the ground. One box
// covers the stack, so the snowman falls as a single piece rather than ball by ball.
json snowmanModel(const std::string& name, P2 at, double groundY, double heading) {
  json o = root(name, at, groundY + 0.8, heading);
  addComponent(o, meshView("sphere", {1.7, 1.6, 1.7}, "Snow"));
  solid(o, {1.5, 2.9, 1.5}, {0, 0.65, 0});  // from the ground up
  knockable(o, 90);
  addChild(o, part("Middle", "sphere", {0, 1.2, 0}, {1.25, 1.2, 1.25}, "Snow"));
  addChild(o, part("Head", "sphere", {0, 2.05, 0}, {0.9, 0.9, 0.9}, "Snow"));
  addChild(o, part("Hat", "cylinder", {0, 2.65, 0}, {0.62, 0.55, 0.62}, "HatBlack"));
  // A cone points up along y; the quarter turn about x lays it along +z, the way the snowman
  // faces.
  addChild(o, part("Nose", "cone", {0, 2.05, 0.52}, {0.14, 0.5, 0.14}, "Carrot", {90, 0, 0}));
  return o;
}

// The length runs along local z, and the heading turns that axis from a towards b. The origin is
// the midpoint at half height, so the box ends exactly on both points and stands on the ground.
json fenceModel(const std::string& name, P2 a, P2 b, double groundY, bool hedge) {
  P2 mid = (a + b) * 0.5;
  double len = distance(a, b), h = hedge ? 1.2 : 1.1, t = hedge ? 0.9 : 0.12;
  json o = root(name, mid, groundY + h / 2, headingOf(b - a));
  addComponent(o, meshView("box", {t, h, len}, hedge ? "Hedge" : "Fence"));
  solid(o, {t, h, len});
  knockable(o, hedge ? 60 : 30);  // garden fences give way rather than hold a cart at the pavement
  return o;
}

// Like the fence it runs along local z, but its origin is on the ground, so part heights count
// from there. The post colliders sit on children while the body is on the root.
json lightRowModel(const std::string& name, P2 a, P2 b, double groundY, double height, int bulbs) {
  P2 mid = (a + b) * 0.5;
  double len = distance(a, b);
  json o = root(name, mid, groundY, headingOf(b - a));
  static const char* const kBulbs[] = {"BulbRed", "BulbGreen", "BulbGold", "BulbBlue"};
  addChild(o, part("Wire", "box", {0, height, 0}, {0.05, 0.05, len}, "Wire"));
  for (int side = 0; side < 2; ++side) {
    json post = part(side ? "PostB" : "PostA", "box", {0, height / 2, (side ? 0.5 : -0.5) * len},
                     {0.18, height, 0.18}, "LampPost");
    solid(post, {0.3, height, 0.3});
    addChild(o, post);
  }
  json chase = json::array();
  for (int i = 0; i < bulbs; ++i) {
    // Puts each bulb in the middle of an equal share of the wire, clear of the posts. For a length
    // of 10 and 5 bulbs, z is -4, -2, 0, 2 and 4. With no bulbs the loop doesn't run, so nothing
    // is divided by zero and the list stays empty.
    double z = -len / 2 + len * (i + 0.5) / bulbs;
    json bulb = part("Bulb" + std::to_string(i), "box", {0, height - 0.22, z}, {0.26, 0.34, 0.26},
                     kBulbs[i % 4], {0, 45, 0});
    // Bulbs start hidden and their paths go to LightPanal in order along the wire. A path must
    // match the name given to the child just above.
    bulb["active"] = false;
    addChild(o, bulb);
    chase.push_back("./Bulb" + std::to_string(i));
  }
  addComponent(o, {{"type", "LightPanal"}, {"LightsChili", chase}});
  knockable(o, 80);  // the posts and the wire fall together
  return o;
}

json bannerModel(const std::string& name, P2 a, P2 b, double groundY, double speed) {
  P2 mid = (a + b) * 0.5;
  // The cloth's height follows its length within 2 to 4.5, and y is its centre, which keeps the
  // lower edge 6.2 above the road whatever the size. A length of 12.6 gives a height of 3 and a
  // centre at 7.7.
  double len = distance(a, b), tall = std::clamp(len / 4.2, 2.0, 4.5), y = 6.2 + tall / 2;
  json o = root(name, mid, groundY, headingOf(b - a));
  for (int side = 0; side < 2; ++side) {
    // Posts reach the banner's upper edge at y + tall / 2, and half of that is their centre. The
    // cloth is 0.6 shorter than the span, which leaves a gap at both posts.
    json post = part(side ? "PostB" : "PostA", "cylinder", {0, (y + tall / 2) / 2, (side ? 0.5 : -0.5) * len},
                     {0.3, y + tall / 2, 0.3}, "LampPost");
    solid(post, {0.4, y + tall / 2, 0.4});
    addChild(o, post);
  }
  // Mirrored (a negative length) so that the text reads the right way round from both sides.
  json banner = part("Banner", "box", {0, y, 0}, {-(len - 0.6), tall, 0.12}, "Banner", {0, 90, 0});
  addComponent(banner, {{"type", "loopbg"}, {"_Speed", tidy(speed)}});
  addChild(o, banner);
  knockable(o, 120);
  return o;
}

// Builds only the looks, with the origin on the ground and the nose towards +z; position,
// colliders and body are not set here. `paint` must hold a string, the body's material name, or
// get throws. A kind other than "truck" or "van" becomes a car.
json vehicleModel(const std::string& name, const std::string& kind, const json& paint) {
  json o = object(name);
  std::string m = paint.get<std::string>();
  // Adds a pair of wheels per axle, -x side first, with the centre at height r so the tyre touches
  // the ground. The turn about z lays the cylinder's axis across the vehicle. Numbering restarts
  // at 0 on each call, so one vehicle should call this once to keep the names distinct.
  auto wheels = [&](double x, std::vector<double> zs, double r) {
    int i = 0;
    for (double z : zs)
      for (double sx : {-x, x})
        addChild(o, part("Wheel" + std::to_string(i++), "cylinder", {sx, r, z}, {2 * r, 0.35, 2 * r}, "Tyre",
                         {0, 0, 90}));
  };
  // Distance of the headlights from the middle, set for a car; the truck and van branches replace
  // it with the position of their own front face.
  double front = 2.1, lampY = 0.8;
  if (kind == "truck") {
    addChild(o, part("Cab", "box", {0, 1.3, 2.3}, {2.2, 1.8, 1.8}, m));
    addChild(o, part("Glass", "box", {0, 1.75, 3.22}, {1.9, 0.7, 0.06}, "CarGlass"));
    addChild(o, part("Cargo", "box", {0, 1.75, -1.0}, {2.3, 2.5, 4.4}, "Crate"));
    wheels(1.05, {2.3, -0.3, -2.3}, 0.45);
    front = 3.2;
  } else if (kind == "van") {
    addChild(o, part("Body", "box", {0, 1.35, 0}, {2.0, 1.9, 4.6}, m));
    addChild(o, part("Glass", "box", {0, 1.75, 2.31}, {1.8, 0.7, 0.06}, "CarGlass"));
    addChild(o, part("Stripe", "box", {0, 1.1, 0}, {2.04, 0.25, 4.3}, "TrimWhite"));
    wheels(0.95, {1.55, -1.55}, 0.38);
    front = 2.3;
  } else {
    addChild(o, part("Body", "box", {0, 0.75, 0}, {1.9, 0.8, 4.2}, m));
    addChild(o, part("Cabin", "box", {0, 1.45, -0.3}, {1.7, 0.65, 2.2}, "CarGlass"));
    addChild(o, part("RoofTop", "box", {0, 1.8, -0.3}, {1.72, 0.08, 2.0}, m));
    wheels(0.95, {1.4, -1.4}, 0.36);
  }
  for (double sx : {-0.65, 0.65})
    addChild(o, part(sx < 0 ? "LampL" : "LampR", "box", {sx, lampY, front}, {0.34, 0.22, 0.08}, "Headlight"));
  return o;
}

// The origin is at the feet, so `groundY` is used without an offset. There is no collider here.
// Any integer is a valid `look`: it picks one of four coats, and odd values get the red hat.
json kidModel(const std::string& name, P2 at, double groundY, double heading, int look) {
  json o = root(name, at, groundY, heading);
  addComponent(o, animation("kid"));
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: -1 gives 3, not the missing material "KidCoat-1".
  std::string coat = "KidCoat" + std::to_string(((look % 4) + 4) % 4);
  addChild(o, part("Body", "box", {0, 0.95, 0}, {0.55, 0.7, 0.35}, coat));
  addChild(o, part("Head", "sphere", {0, 1.55, 0}, {0.42, 0.42, 0.42}, "Skin"));
  addChild(o, part("Hat", "cone", {0, 1.88, 0}, {0.44, 0.42, 0.44}, look % 2 ? "SantaSuit" : "HatGreen"));
  for (int i = 0; i < 2; ++i) {
    double s = i ? 0.13 : -0.13;
    addChild(o, part(i ? "LegR" : "LegL", "box", {s, 0.3, 0}, {0.18, 0.56, 0.2}, "Boots"));
    addChild(o, part(i ? "ArmR" : "ArmL", "box", {s * 2.8, 0.95, 0}, {0.14, 0.56, 0.16}, coat));
  }
  return o;
}

// Stands at the origin with the feet on the ground, for the caller to place. Beard in front and
// sack behind show that he faces +z, as the other models do.
json santaModel(const std::string& name) {
  json o = object(name);
  addComponent(o, animation("walk"));
  addComponent(o, {{"type", "SkinnedFigure"}});
  addChild(o, part("Body", "box", {0, 1.05, 0}, {0.9, 1.0, 0.65}, "SantaSuit"));
  addChild(o, part("Belt", "box", {0, 0.8, 0}, {0.95, 0.15, 0.7}, "Belt"));
  addChild(o, part("Head", "sphere", {0, 1.78, 0}, {0.5, 0.5, 0.5}, "Skin"));
  addChild(o, part("Beard", "sphere", {0, 1.62, 0.18}, {0.5, 0.45, 0.3}, "Fur"));
  addChild(o, part("Hat", "cone", {0, 2.17, 0}, {0.5, 0.55, 0.5}, "SantaSuit"));
  addChild(o, part("Sack", "sphere", {0, 1.25, -0.55}, {0.85, 0.9, 0.6}, "Sack"));
  for (int i = 0; i < 2; ++i) {
    double s = i ? 1 : -1;
    addChild(o, part(i ? "LegR" : "LegL", "box", {0.2 * s, 0.3, 0}, {0.28, 0.6, 0.3}, "Boots"));
    addChild(o, part(i ? "ArmR" : "ArmL", "box", {0.58 * s, 1.08, 0}, {0.22, 0.7, 0.25}, "SantaSuit"));
  }
  return o;
}

// The origin is the trunk's centre, 1.5 above the ground, so local heights here are 1.5 less than
// heights above ground. The collider reaches from the ground to 12 but is only 6 wide, against 14
// for the lowest branches, which a cart can therefore pass under.
json squareTree(P2 c, double groundY) {
  json o = object("BigTree", {c.x, groundY + 1.5, c.z});
  addComponent(o, meshView("cylinder", {1.2, 3, 1.2}, "Bark"));
  solid(o, {6, 12, 6}, {0, 4.5, 0});
  // Each row is diameter, height and centre height of a cone. onTree repeats these shapes in other
  // terms, so a change here must be made there too, or the baubles will float or sink.
  const double tiers[4][3] = {{14, 6, 3.5}, {11, 5.5, 6.5}, {8, 5, 9}, {5, 4, 11.5}};
  for (int i = 0; i < 4; ++i)
    addChild(o, part("Tier" + std::to_string(i), "cone", {0, tiers[i][2], 0},
                     {tiers[i][0], tiers[i][1], tiers[i][0]}, "Pine"));
  json star = part("Star", "sphere", {0, 14.2, 0}, {1.3, 1.3, 1.3}, "StarGold");
  addComponent(star, pointLight(colour(1, 0.85, 0.4), 2.5, 30));
  addChild(o, star);
  return o;
}

namespace {

// A point on the big tree's skin: height above the ground, angle in degrees.
V3 onTree(double y, double deg) {
  // Radius of the tier that holds height y (tiers as in squareTree, ground at 0).
  struct Tier {
    double base, top, r;
  };
  // Taken from squareTree by adding the trunk's 1.5 to the centre and halving the diameter: {14,
  // 6, 3.5} has its centre at 5, so it spans 2 to 8 with radius 7.
  const Tier tiers[] = {{2, 8, 7}, {5.25, 10.75, 5.5}, {8, 13, 4}, {11, 15, 2.5}};
  double r = 0;
  // A cone narrows evenly to its top, and where tiers overlap the widest one is the visible skin.
  // At height 6.2 the first tier has radius 2.1 and the second 4.55, so 4.55 counts. Outside 2 to
  // 15 the radius stays 0 and the point falls near the trunk's axis.
  for (auto& t : tiers)
    if (y >= t.base && y <= t.top) r = std::max(r, t.r * (t.top - y) / (t.top - t.base));
  double a = deg * kPi / 180;
  return {std::sin(a) * (r + 0.2), y, std::cos(a) * (r + 0.2)};
}

// The origin is the middle of the body and the legs reach 1.5 below it, so the caller must give a
// raised position. squareVariant uses 1.35, which sets the feet 0.15 into the ground.
json deerStatue(const std::string& name, V3 at, double heading) {
  json o = object(name, at, {0, heading, 0});
  addComponent(o, meshView("box", {0.9, 1.0, 2.0}, "Gold"));
  solid(o, {1.2, 3.4, 2.6}, {0, 0.3, 0.3});
  addChild(o, part("Neck", "box", {0, 0.9, 0.9}, {0.4, 1.0, 0.45}, "Gold", {-25, 0, 0}));
  addChild(o, part("Head", "box", {0, 1.5, 1.25}, {0.45, 0.45, 0.8}, "Gold"));
  for (int i = 0; i < 4; ++i)
    addChild(o, part("Leg" + std::to_string(i), "box", {i % 2 ? 0.3 : -0.3, -0.95, i < 2 ? 0.75 : -0.75},
                     {0.22, 1.1, 0.22}, "Gold"));
  for (int i = 0; i < 2; ++i)
    addChild(o, part(i ? "AntlerR" : "AntlerL", "cone", {i ? 0.25 : -0.25, 2.05, 1.1}, {0.14, 0.9, 0.14},
                     "Gold", {0, 0, i ? -25.0 : 25.0}));
  return o;
}

}  // namespace

// Makes one decoration set as a group centred on the square at ground level, so children use
// heights above ground and are not given groundY again. The group starts inactive and something
// else must switch it on. An unknown kind gives an empty group.
json squareVariant(const std::string& kind, P2 c, double groundY) {
  json g = object("Variant_" + kind, {c.x, groundY, c.z});
  g["active"] = false;
  // A point on a circle around the centre, with 0 degrees at +z and 90 at +x. Headings turn the
  // same way, so an object whose heading equals its angle faces outwards.
  auto at = [&](double r, double deg, double y) {
    double a = deg * kPi / 180;
    return V3{std::sin(a) * r, y, std::cos(a) * r};
  };
  if (kind == "redGold" || kind == "blueSilver") {
    const char* m[2] = {kind == "redGold" ? "BaubleRed" : "BaubleBlue",
                        kind == "redGold" ? "BaubleGold" : "BaubleSilver"};
    const double heights[] = {3.2, 4.6, 6.2, 7.8, 9.3, 10.8, 12.2, 13.4};
    // Eight heights serve twelve baubles, so the first four are used twice; the 97 degree step
    // keeps such pairs apart. Baubles 0 and 8 both hang at 3.2, at 20 and 76 degrees.
    for (int i = 0; i < 12; ++i)
      addChild(g, part("Bauble" + std::to_string(i), "sphere", onTree(heights[i % 8], i * 97.0 + 20),
                       {0.75, 0.75, 0.75}, m[i % 2]));
  } else if (kind == "candyCanes") {
    for (int i = 0; i < 8; ++i) {
      json cane =
          part("Cane" + std::to_string(i), "cylinder", at(10, i * 45.0, 1.6), {0.35, 3.2, 0.35}, "Candy");
      solid(cane, {0.5, 3.2, 0.5});
      addChild(cane, part("Hook", "cylinder", {0.35, 1.7, 0}, {0.3, 0.9, 0.3}, "Candy", {0, 0, 70}));
      addChild(g, cane);
    }
  } else if (kind == "giftPiles") {
    const char* wraps[] = {"GiftRed", "GiftGreen", "GiftBlue", "GiftGold"};
    // Sizes cycle through 1, 1.25 and 1.5 and the distance alternates between 7.5 and 8.7, beyond
    // the lowest branches' radius of 7. Half the size as centre height rests a box on the ground:
    // gift 4 has size 1.25 and its centre at 0.625.
    for (int i = 0; i < 10; ++i) {
      double s = 1.0 + 0.25 * (i % 3);
      json box = part("Gift" + std::to_string(i), "box", at(7.5 + (i % 2) * 1.2, i * 36.0 + 10, s / 2),
                      {s, s, s}, wraps[i % 4], {0, i * 23.0, 0});
      solid(box, {s, s, s});
      addChild(g, box);
    }
  } else if (kind == "snowmen") {
    for (int i = 0; i < 4; ++i) {
      V3 p = at(11, i * 90.0 + 45, 0);
      // The ground is 0 because the group already stands at groundY; passing it again would lift
      // the snowmen twice.
      json s = snowmanModel("Snowman" + std::to_string(i), {p.x, p.z}, 0, i * 90.0 + 45);
      addChild(g, s);
    }
  } else if (kind == "rink") {
    addChild(g, part("Ice", "cylinder", {0, 0.03, 0}, {27, 0.06, 27}, "Ice"));
    // Lanterns stand at 14.5, outside the ice's radius of 13.5. Only every second one carries a
    // point light, while the glowing material makes the others look lit.
    for (int i = 0; i < 6; ++i) {
      json l =
          part("Lantern" + std::to_string(i), "sphere", at(14.5, i * 60.0, 1.2), {0.5, 0.6, 0.5}, "LampGlow");
      if (i % 2 == 0) addComponent(l, pointLight(colour(0.6, 0.8, 1), 1.2, 12));
      addChild(g, l);
    }
  } else if (kind == "market") {
    const char* roofs[] = {"Awning", "GiftRed", "GiftGreen", "Awning"};
    for (int i = 0; i < 4; ++i) {
      json stall = part("Stall" + std::to_string(i), "box", at(13, i * 90.0 + 45, 1.1), {3.2, 2.2, 2.2},
                        "Wood", {0, i * 90.0 + 45, 0});
      solid(stall, {3.2, 2.2, 2.2});
      addChild(stall, part("Roof", "box", {0, 1.55, 0.2}, {3.6, 0.15, 2.8}, roofs[i], {-12, 0, 0}));
      json lamp = part("Lamp", "sphere", {0, 1.2, 1.2}, {0.35, 0.35, 0.35}, "LampGlow");
      addComponent(lamp, pointLight(colour(1, 0.75, 0.45), 1.0, 9));
      addChild(stall, lamp);
      addChild(g, stall);
    }
  } else if (kind == "reindeer") {
    for (int i = 0; i < 3; ++i) {
      // The heading used below is the position's angle plus 90, so the deer stand along the
      // circle, as if walking round the tree.
      V3 p = at(10.5, i * 120.0 + 30, 1.35);
      addChild(g, deerStatue("Deer" + std::to_string(i), p, i * 120.0 + 120));
    }
  } else if (kind == "lanterns") {
    // Distance repeats after three lanterns and height after four, so no two of the twelve share
    // both. One light in the middle stands in for a light on each lantern.
    for (int i = 0; i < 12; ++i) {
      json l = part("Lantern" + std::to_string(i), "sphere",
                    at(9 + (i % 3) * 2.0, i * 30.0, 6.5 + (i % 4) * 1.3), {0.7, 0.85, 0.7}, "LanternGlow");
      addComponent(l, animation("bob"));
      addChild(g, l);
    }
    json glow = object("Glow", {0, 9, 0});
    addComponent(glow, pointLight(colour(1, 0.6, 0.3), 2.0, 25));
    addChild(g, glow);
  }
  return g;
}

// Builds the texture table first, then materials that refer to textures by key. Renaming a texture
// or material here breaks the strings that use it, in this table or in the models above.
json propAssets() {
  json textures = json::object();
  for (const char* t :
       {"wall", "house", "wood", "brick", "plaster",  "roof", "window", "door", "pine",    "fabric",
        "fur",  "metal", "ice",  "candy", "giftwrap", "glow", "sign",   "road", "asphalt", "white"})
    textures[t] = {{"generator", t}};
  // Ground snow and small snowy pieces share a generator, but the ground's entry has a repeat of
  // 60 for its large surface; hence two keys.
  textures["snow"] = {{"generator", "snow"}, {"repeat", 60}};
  textures["snowPatch"] = {{"generator", "snow"}};
  textures["bark"] = {{"generator", "wood"}, {"repeat", 2}};
  // Leaves out the texture and emissive keys when they don't apply, so a plain material holds just
  // its colour.
  auto mat = [](json c, const char* tex = nullptr, bool emissive = false) {
    json m = {{"color", c}};
    if (tex) m["texture"] = tex;
    if (emissive) m["emissive"] = true;
    return m;
  };
  json m = json::object();
  m["Ground"] = mat(colour(0.93, 0.95, 1.0), "snow");
  m["Road"] = mat(colour(1, 1, 1), "road");
  m["Asphalt"] =
      mat(colour(1, 1, 1), "asphalt");  // the crossing squares: the roads' surface without their lines
  m["Sidewalk"] = mat(colour(0.78, 0.8, 0.86), "snowPatch");
  m["HouseRed"] = mat(colour(1, 0.62, 0.5), "wall");
  m["HouseCream"] = mat(colour(1, 0.95, 0.82), "plaster");
  m["HouseBlue"] = mat(colour(0.62, 0.78, 1.0), "plaster");
  m["HouseGreen"] = mat(colour(0.72, 0.95, 0.72), "plaster");
  m["HouseYellow"] = mat(colour(1.0, 0.95, 0.62), "plaster");
  m["HouseLog"] = mat(colour(1, 1, 1), "wood");
  m["Brick"] = mat(colour(1, 1, 1), "brick");
  m["Plaster"] = mat(colour(0.95, 0.9, 0.85), "plaster");
  m["Roof"] = mat(colour(1, 1, 1), "roof");
  m["RoofDark"] = mat(colour(0.55, 0.6, 0.8), "roof");
  m["RoofGreen"] = mat(colour(0.55, 0.85, 0.6), "roof");
  m["RoofFlat"] = mat(colour(0.92, 0.94, 1.0), "snowPatch");
  m["Door"] = mat(colour(1, 1, 1), "door");
  m["Wreath"] = mat(colour(0.15, 0.55, 0.25), "pine");
  m["WindowLit"] = mat(colour(1, 1, 1), "window", true);
  m["WindowWarm"] = mat(colour(1, 0.8, 0.6), "window", true);
  m["ShopWindow"] = mat(colour(1, 0.92, 0.7), "window", true);
  m["ShopSign"] = mat(colour(1, 1, 1), "sign", true);
  m["Banner"] = mat(colour(1, 1, 1), "sign", true);
  m["Awning"] = mat(colour(1, 1, 1), "candy");
  m["Pine"] = mat(colour(1, 1, 1), "pine");
  m["Hedge"] = mat(colour(0.7, 0.85, 0.7), "pine");
  m["Bark"] = mat(colour(0.7, 0.5, 0.35), "bark");
  m["Fence"] = mat(colour(1, 1, 1), "plaster");
  m["Wood"] = mat(colour(1, 1, 1), "wood");
  m["Crate"] = mat(colour(0.9, 0.75, 0.55), "wood");
  m["LampPost"] = mat(colour(0.12, 0.13, 0.16), "metal");
  m["LampGlow"] = mat(colour(1, 0.9, 0.65), nullptr, true);
  m["LanternGlow"] = mat(colour(1, 0.6, 0.25), nullptr, true);
  m["Snow"] = mat(colour(0.97, 0.98, 1.0), "snowPatch");
  m["HatBlack"] = mat(colour(0.08, 0.08, 0.1));
  m["HatGreen"] = mat(colour(0.1, 0.55, 0.25), "fur");
  m["Carrot"] = mat(colour(1, 0.5, 0.1));
  m["Wire"] = mat(colour(0.1, 0.25, 0.12));
  m["BulbRed"] = mat(colour(1, 0.2, 0.2), nullptr, true);
  m["BulbGreen"] = mat(colour(0.25, 1, 0.35), nullptr, true);
  m["BulbGold"] = mat(colour(1, 0.85, 0.3), nullptr, true);
  m["BulbBlue"] = mat(colour(0.35, 0.55, 1), nullptr, true);
  m["StarGold"] = mat(colour(1, 0.85, 0.3), nullptr, true);
  m["Gold"] = mat(colour(0.95, 0.75, 0.3), "metal");
  m["BaubleRed"] = mat(colour(0.9, 0.1, 0.12), "metal");
  m["BaubleGold"] = mat(colour(1, 0.8, 0.3), "metal");
  m["BaubleBlue"] = mat(colour(0.2, 0.4, 0.95), "metal");
  m["BaubleSilver"] = mat(colour(0.9, 0.92, 0.98), "metal");
  m["Candy"] = mat(colour(1, 1, 1), "candy");
  m["GiftRed"] = mat(colour(1, 0.45, 0.45), "giftwrap");
  m["GiftGreen"] = mat(colour(0.3, 0.75, 0.35), "fur");
  m["GiftBlue"] = mat(colour(0.3, 0.45, 0.9), "fur");
  m["GiftGold"] = mat(colour(1, 0.9, 0.5), "giftwrap");
  m["Ice"] = mat(colour(0.85, 0.92, 1), "ice");
  m["Tyre"] = mat(colour(0.08, 0.08, 0.09));
  m["CarGlass"] = mat(colour(0.25, 0.35, 0.5));
  m["TrimWhite"] = mat(colour(0.95, 0.95, 0.97));
  m["Headlight"] = mat(colour(1, 0.97, 0.8), nullptr, true);
  m["Skin"] = mat(colour(0.98, 0.8, 0.66));
  m["SantaSuit"] = mat(colour(1, 1, 1), "fabric");
  m["Fur"] = mat(colour(1, 1, 1), "fur");
  m["Belt"] = mat(colour(0.07, 0.06, 0.06));
  m["Boots"] = mat(colour(0.1, 0.08, 0.08));
  m["Sack"] = mat(colour(0.6, 0.45, 0.3), "fur");
  // kidModel builds these names from a remainder of 0 to 3, so the numbering must stay without
  // gaps and match the 4 used there.
  m["KidCoat0"] = mat(colour(0.2, 0.45, 0.9), "fur");
  m["KidCoat1"] = mat(colour(0.95, 0.75, 0.2), "fur");
  m["KidCoat2"] = mat(colour(0.3, 0.75, 0.4), "fur");
  m["KidCoat3"] = mat(colour(0.8, 0.35, 0.8), "fur");
  return {{"textures", textures}, {"materials", m}};
}

}  // namespace scenegen
