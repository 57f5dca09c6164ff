// The wanderer: a driver who pays no attention to the route, headless, to
// find what on the street holds a cart. Full throttle, a new random steer
// every 1-3 s, and after 2 s without moving, 2 s of reversing with the wheel
// turned the other way. Each run starts where a campaign level starts, with
// one of the carts, the level's own flow switched off (no call, no route, no
// countdown: only the street can stop the cart).
//
//   santa-wander [--runs N] [--first K] [--seconds S] [--seed N] [--data DIR] [--assets DIR] [--goals]
//                [--quiet]
//
// What it reports, per run and in total:
//   - stops: 2 s without moving under full throttle, by where the cart's
//     centre stood (on a road or its pavement, or elsewhere) and by what its
//     body touched then: in front, the wall it meets most squarely (a house,
//     the town's edge, a tree's trunk; head-on within about 35 degrees of
//     the wall's normal, or into a corner of two walls), or knocked
//     furniture pressed against such a wall; else whatever it touches, or
//     nothing solid (a kerb or the ground would be that);
//   - pins: stops that 2 s of reversing did not get out of either;
//   - seconds outside the town: the cart's centre neither on a road or
//     pavement nor between roads on all four sides.
// The goals (--goals: exit status 1 when missed): no stop on a road or
// pavement but head-on into what no cart moves, and no second outside.
// Runs draw from seeds of their own, so a run's figures depend only on the
// runs before it through the engine's own state (the physics step's phase);
// equal options give equal figures on every machine.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Host.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/DrivingInput.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/render/RoadMap.hpp"
#include "engine/services/ManualClock.hpp"
#include "engine/services/SeededRandom.hpp"
#include "level/SantaPosition.hpp"
#include "platform/Body.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/Vehicle.hpp"
#include "support/TempDir.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kDefaultSeed = 22;
constexpr float kStillSeconds = 2;     // without moving this long counts as stopped
constexpr float kStillDistance = 0.5;  // units: less than this in kStillSeconds is not moving
constexpr float kReverseSeconds = 2;
constexpr float kSidewalk = 3;       // units: the pavement beside every road (town.json's "sidewalk")
constexpr float kTouch = 0.3f;       // units: boxes this close to the cart's count as touching it
constexpr float kHeadOnCos = 0.82f;  // within about 35 degrees of a wall's normal is head-on
constexpr float kJammedReach = 2;    // units beyond a pushed fence or snowman where a wall may hold it
constexpr float kClearance = 0.35f;  // units: below this a cart's body has no boxes (the wheels' room)

// The eight levels the runs start at, in turn; the cart changes with every run.
struct Start {
  const char* name;
  bool delivery;
  int level;
};
constexpr Start kStarts[] = {{"Delivery1", true, 1}, {"Delivery2", true, 2}, {"Delivery3", true, 3},
                             {"Delivery4", true, 4}, {"Delivery5", true, 5}, {"Parking1", false, 1},
                             {"Parking2", false, 2}, {"Parking3", false, 3}};
constexpr int kCarts = 7;

// What a stopped cart touches, named by where the box lives in the town; the first match wins.
struct Kind {
  const char* pathPart;
  const char* label;
};
constexpr Kind kKinds[] = {
    {"/Houses/", "house"},        {"/Edge", "town edge"}, {"/Bounds/", "map bounds"},
    {"/Fences/", "fence"},        {"/Lamps/", "lamp"},    {"/LightRows/", "light row post"},
    {"/Banners/", "banner post"}, {"/Trees/", "tree"},    {"/Snowmen/", "snowman"},
    {"/Square", "square"},        {"/Roads/", "pavement"}};

struct Rect {
  float x0, z0, x1, z1;
  bool holds(float x, float z, float grow = 0) const {
    return x >= x0 - grow && x <= x1 + grow && z >= z0 - grow && z <= z1 + grow;
  }
};

// The town's area from the small map's roads: on a road or its pavement, or with roads on all four sides.
class TownArea {
 public:
  explicit TownArea(const sc::Scene& scene) {
    for (sc::Component* c : scene.components())
      if (auto* map = dynamic_cast<sc::RoadMap*>(c)) {
        for (size_t i = 0; i + 3 < map->roads.size(); i += 4)
          roads_.push_back(
              {std::min(map->roads[i], map->roads[i + 2]), std::min(map->roads[i + 1], map->roads[i + 3]),
               std::max(map->roads[i], map->roads[i + 2]), std::max(map->roads[i + 1], map->roads[i + 3])});
        break;
      }
  }
  bool empty() const { return roads_.empty(); }
  bool onStreet(float x, float z) const {
    for (const Rect& r : roads_)
      if (r.holds(x, z, kSidewalk)) return true;
    return false;
  }
  bool inside(float x, float z) const {
    if (onStreet(x, z)) return true;
    bool n = false, s = false, e = false, w = false;
    for (const Rect& r : roads_) {
      if (x >= r.x0 && x <= r.x1) {
        if (r.z0 > z) n = true;
        if (r.z1 < z) s = true;
      }
      if (z >= r.z0 && z <= r.z1) {
        if (r.x0 > x) e = true;
        if (r.x1 < x) w = true;
      }
    }
    return n && s && e && w;
  }

 private:
  std::vector<Rect> roads_;
};

sc::Affine worldOf(const sc::SceneObject* o) {
  std::vector<const sc::SceneObject*> chain;
  for (; o; o = o->parent()) chain.push_back(o);
  sc::Affine a;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const sc::Transform& t = (*it)->transform();
    a = a.then(t.localPosition(), t.localRotation(), t.localScale());
  }
  return a;
}

bool underBody(const sc::SceneObject* o) {
  for (; o; o = o->parent())
    if (o->find<sc::Body>()) return true;
  return false;
}

struct Touch {
  std::string label = "nothing solid";  // what the cart touches
  std::string path;                     // its object
  bool headOn = false;                  // a wall met within about 35 degrees of its normal
};

// The cart's solid boxes in its own frame, as the physics world makes them: above the wheels only.
void cartBounds(const sc::Scene& scene, const sc::SceneObject* cartObject, sc::Vec3& lo, sc::Vec3& hi) {
  lo = sc::Vec3(1e9f);
  hi = sc::Vec3(-1e9f);
  for (sc::Component* c : scene.components()) {
    auto* box = dynamic_cast<sc::BoxVolume*>(c);
    if (!box || box->trigger || !box->enabled() || box->object() != cartObject) continue;
    lo = glm::min(lo, box->center - box->size * 0.5f);
    hi = glm::max(hi, box->center + box->size * 0.5f);
  }
  lo.y = std::max(lo.y, kClearance);
}

bool isOrUnder(const sc::SceneObject* o, const sc::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// What the cart touches, boxes lower than its body (the pavement it stands on) left out: in front of it,
// the wall it meets most head-on, or a corner of two walls, else the nearest box there; else the nearest
// box beside it. `reach` units more ahead (loose bodies left out): what a knocked thing the cart pushes is
// jammed against.
Touch touching(const sc::Scene& scene, const sc::Vehicle& cart, float reach = 0) {
  const sc::SceneObject* cartObject = cart.object();
  const sc::Affine frame = worldOf(cartObject);
  sc::Vec3 lo, hi;
  cartBounds(scene, cartObject, lo, hi);
  hi.z += reach;
  const sc::Vec3 grow(kTouch + reach / 2, 0, kTouch);
  const sc::OrientedBox whole = sc::orientedBox(frame, (lo + hi) * 0.5f, hi - lo + 2.0f * grow);
  const sc::Vec3 frontLo(lo.x, lo.y, hi.z - 0.5f - reach), frontHi(hi.x, hi.y, hi.z);
  const sc::OrientedBox front =
      sc::orientedBox(frame, (frontLo + frontHi) * 0.5f, frontHi - frontLo + 2.0f * grow);
  sc::Vec3 forward = cartObject->transform().forward();
  forward = glm::normalize(sc::Vec3(forward.x, 0, forward.z));
  // Which face is met is judged from the cart's own front.
  const sc::Vec3 nose = frame.apply((frontLo + frontHi) * 0.5f - sc::Vec3(0, 0, reach));
  struct Met {
    Touch touch;
    bool inFront, loose;
    float gap, facing;  // distance from the cart; how squarely the cart meets the face (1 head-on)
    sc::Vec3 normal;
  };
  std::vector<Met> met;
  for (sc::Component* c : scene.components()) {
    auto* box = dynamic_cast<sc::BoxVolume*>(c);
    if (!box || box->trigger || !box->enabled() || !box->object()->shown()) continue;
    const sc::SceneObject* o = box->object();
    const bool loose = underBody(o);
    if (isOrUnder(o, cartObject) || (reach > 0 && loose)) continue;
    sc::OrientedBox other = sc::orientedBox(worldOf(o), box->center, box->size);
    const bool inFront = sc::overlap(front, other);
    if (!inFront && !sc::overlap(whole, other)) continue;
    Met m{{}, inFront, loose, 0, 0, {}};
    m.touch.path = o->path();
    m.touch.label = loose ? "loose body" : "other";
    for (const Kind& k : kKinds)
      if (m.touch.path.find(k.pathPart) != std::string::npos) {
        m.touch.label = k.label;
        break;
      }
    const sc::Vec3 from = inFront ? nose : whole.center;
    m.gap = glm::length(other.center - from);
    // The upright face met, and how squarely the cart drives at it: of the faces the front is at (beyond
    // them or pressed in up to the touching distance: by a corner, or where two pieces of a wall meet, that
    // is two), the one it drives at most squarely, else the one it is least inside.
    sc::Vec3 local = glm::transpose(other.axes) * (from - other.center);
    auto faceNormal = [&](int axis) { return other.axes[axis] * (local[axis] >= 0 ? 1.0f : -1.0f); };
    float beyondX = std::fabs(local.x) - other.half.x, beyondZ = std::fabs(local.z) - other.half.z;
    int axis = beyondX >= beyondZ ? 0 : 2;
    if (beyondX > -kTouch && beyondZ > -kTouch)
      axis = -glm::dot(forward, faceNormal(0)) >= -glm::dot(forward, faceNormal(2)) ? 0 : 2;
    m.normal = faceNormal(axis);
    m.facing = -glm::dot(forward, m.normal);
    m.touch.headOn = inFront && !loose && m.facing > kHeadOnCos;
    met.push_back(m);
  }
  const Met* best = nullptr;
  for (const Met& m : met)  // the wall met most squarely
    if (m.touch.headOn && (!best || m.facing > best->facing)) best = &m;
  if (best) return best->touch;
  for (const Met& a : met)  // two walls at an angle, both ahead: a corner it cannot turn out of
    for (const Met& b : met)
      if (a.inFront && b.inFront && !a.loose && !b.loose && a.facing > 0.3f && b.facing > 0.3f &&
          glm::dot(a.normal, b.normal) < 0.7f) {
        Touch t = a.touch;
        t.headOn = true;
        t.path += " (a corner with " + b.touch.path + ")";
        return t;
      }
  for (const Met& m : met)
    if (!best || (m.inFront && !best->inFront) || (m.inFront == best->inFront && m.gap < best->gap))
      best = &m;
  return best ? best->touch : Touch{};
}

// What holds a stopped cart: what it touches, or, for knocked furniture pressed against a wall, that wall.
Touch holder(const sc::Scene& scene, const sc::Vehicle& cart) {
  Touch touch = touching(scene, cart);
  if (touch.label == "loose body" || touch.label == "fence" || touch.label == "snowman") {
    Touch behind = touching(scene, cart, kJammedReach);
    if (behind.headOn) {
      behind.path += " (through " + touch.path + ")";
      touch = behind;
    }
  }
  return touch;
}

struct Tally {
  int stopsOnStreet = 0, stopsOnStreetExcused = 0, stopsElsewhere = 0, pins = 0;
  double secondsOutside = 0, gameSeconds = 0;
  std::map<std::string, int> streetBy, elsewhereBy;
  void add(const Tally& t) {
    stopsOnStreet += t.stopsOnStreet;
    stopsOnStreetExcused += t.stopsOnStreetExcused;
    stopsElsewhere += t.stopsElsewhere;
    pins += t.pins;
    secondsOutside += t.secondsOutside;
    gameSeconds += t.gameSeconds;
    for (auto& [k, n] : t.streetBy) streetBy[k] += n;
    for (auto& [k, n] : t.elsewhereBy) elsewhereBy[k] += n;
  }
  // Stops on a road or pavement that count against the goal: all but head-on into a wall.
  int streetFaults() const { return stopsOnStreet - stopsOnStreetExcused; }
};

std::string byText(const std::map<std::string, int>& m) {
  std::string s;
  for (auto& [k, n] : m) s += (s.empty() ? "" : ", ") + std::to_string(n) + " " + k;
  return s.empty() ? "none" : s;
}

struct Options {
  int runs = 8, first = 0;  // runs first .. first + runs - 1
  double seconds = 120;
  uint64_t seed = kDefaultSeed;
  std::string dataDir, assetsDir = SANTA_BUILD_DIR;
  bool goals = false, quiet = false;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--goals") {
      o.goals = true;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    try {
      if (a == "--runs")
        o.runs = std::stoi(v);
      else if (a == "--seconds")
        o.seconds = std::stod(v);
      else if (a == "--seed")
        o.seed = std::stoull(v);
      else if (a == "--data")
        o.dataDir = v;
      else if (a == "--first")
        o.first = std::stoi(v);
      else if (a == "--assets")
        o.assetsDir = v;
      else
        return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  return o.runs > 0 && o.seconds > 0;
}

class Wanderer {
 public:
  explicit Wanderer(sc::Host& host) : host_(host) {}

  /// One run of `seconds` from `start` with cart `cart`, its steering drawn from `seed`; false when the
  /// level scene or its cart is missing.
  bool run(const Start& start, int cart, uint64_t seed, double seconds, Tally& t, bool quiet) {
    rng_.seed(seed);
    // The game's own draws (the square's decoration, ...) start afresh too.
    if (auto* r = dynamic_cast<sc::SeededRandom*>(sc::services().random)) r->reseed(seed);
    sc::SettingsStore& s = sc::store();
    s.writeInt("Mode", 0);  // the level's call, route and countdown stay off
    s.writeInt("CartNo", cart);
    host_.runtime().loadNow("Scene_1");
    host_.frame(kFrame);
    sc::Scene* scene = host_.runtime().scene();
    sc::Vehicle* v = sc::Vehicle::current.get();
    if (!scene || !v || !v->object()) return false;
    TownArea town(*scene);
    if (town.empty()) return false;
    SantaPosition::Placement p = start.delivery ? SantaPosition::deliveryPlacement(start.level)
                                                : SantaPosition::parkingPlacement(start.level);
    sc::Transform& ct = v->object()->transform();
    ct.setPosition({p.x, SantaPosition::kStartHeight, p.z});
    ct.setEuler({0, p.heading, 0});
    host_.frame(kFrame);

    float steer = uniform(-1, 1), steerFor = uniform(1, 3), still = 0, reverseFor = 0;
    bool reversing = false, reverseMoved = false, wasOut = false, halfway = false;
    Touch firstTouch;
    sc::Vec3 anchor = ct.position();
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int f = 0; f < frames; ++f) {
      if (!reversing && (steerFor -= kFrame) <= 0) {
        steer = uniform(-1, 1);
        steerFor = uniform(1, 3);
      }
      host_.input().setController(reversing ? -1.0f : 1.0f, reversing ? -steer : steer, 0);
      host_.frame(kFrame);
      sc::Vec3 at = ct.position();
      const bool out = !town.inside(at.x, at.z);
      if (out) t.secondsOutside += kFrame;
      if (out && !wasOut && !quiet)
        std::printf("wander:   outside the town at (%.1f, %.1f), %.2f up\n", at.x, at.z, at.y);
      wasOut = out;
      if (glm::length(sc::Vec3(at.x - anchor.x, 0, at.z - anchor.z)) > kStillDistance) {
        anchor = at;
        still = 0;
        reverseMoved = reverseMoved || reversing;
      } else {
        still += kFrame;
      }
      if (still < kStillSeconds / 2) halfway = false;
      if (reversing) {
        reverseFor -= kFrame;
        if (still >= kStillSeconds && !reverseMoved) {
          ++t.pins;
          if (!quiet) std::printf("wander:   pin at (%.1f, %.1f): reversing did not free it\n", at.x, at.z);
          reverseFor = 0;
        }
        if (reverseFor <= 0) {
          reversing = false;
          still = 0;
          anchor = at;
          steer = uniform(-1, 1);
          steerFor = uniform(1, 3);
        }
      } else if (still >= kStillSeconds / 2 && !halfway) {
        // What holds the cart, half way through standing: a new steer at the end may swing it off that.
        halfway = true;
        firstTouch = holder(*scene, *v);
      } else if (still >= kStillSeconds) {
        Touch touch = holder(*scene, *v);
        if (!touch.headOn && firstTouch.headOn) touch = firstTouch;
        bool street = town.onStreet(at.x, at.z);
        // Head-on into what no cart moves: a house, the town's edge, a tree's trunk.
        bool excused =
            touch.headOn && (touch.label == "house" || touch.label == "town edge" || touch.label == "tree");
        std::string what = touch.label + (touch.headOn ? " head-on" : "");
        if (street) {
          ++t.stopsOnStreet;
          if (excused) ++t.stopsOnStreetExcused;
          ++t.streetBy[what];
        } else {
          ++t.stopsElsewhere;
          ++t.elsewhereBy[what];
        }
        if (!quiet)
          std::printf("wander:   stop at (%.1f, %.1f) %s, cart %d heading %.0f, touching %s %s\n", at.x, at.z,
                      street ? "on the street" : "off the street", cart, ct.euler().y, what.c_str(),
                      touch.path.c_str());
        reversing = true;
        reverseMoved = false;
        reverseFor = kReverseSeconds;
        still = 0;
        anchor = at;
      }
    }
    t.gameSeconds += frames * kFrame;
    host_.input().setController(0, 0, 0);
    return true;
  }

 private:
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  sc::Host& host_;
  std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: santa-wander [--runs N] [--first K] [--seconds S] [--seed N] [--data DIR] [--assets DIR] "
        "[--goals] [--quiet]\n");
    return 2;
  }
  std::optional<sc::test::TempDir> ownData;
  if (o.dataDir.empty()) o.dataDir = ownData.emplace().path();
  std::printf("wander: seed %llu, %d runs of %.0f s, assets %s\n", static_cast<unsigned long long>(o.seed),
              o.runs, o.seconds, o.assetsDir.c_str());
  Tally total;
  bool broken = false;
  {
    sc::HostOptions ho;
    ho.seed = o.seed;
    ho.dataDir = o.dataDir;
    ho.scene = "none";
    ho.assetsDir = o.assetsDir;
    sc::Host host(ho);
    host.clock().set(sc::LocalTime{2026, 12, 24, 10, 0, 0});
    Wanderer wanderer(host);
    for (int k = o.first; k < o.first + o.runs && !broken; ++k) {
      const Start& start = kStarts[k % std::size(kStarts)];
      // Every pair of start and cart comes up within 56 runs.
      int cart = (k + k / static_cast<int>(std::size(kStarts))) % kCarts;
      Tally t;
      // Each run draws from its own seed, so that its figures do not hang on the runs before it.
      if (!wanderer.run(start, cart, o.seed * 1000 + static_cast<uint64_t>(k), o.seconds, t, o.quiet)) {
        std::printf("wander: run %d (%s, cart %d): the level scene has no cart or no map roads\n", k,
                    start.name, cart);
        broken = true;
        break;
      }
      std::printf(
          "wander: run %d %s cart %d: %d stops on the street (%d head-on into a wall), %d elsewhere, "
          "%d pins, %.1f s outside the town\n",
          k, start.name, cart, t.stopsOnStreet, t.stopsOnStreetExcused, t.stopsElsewhere, t.pins,
          t.secondsOutside);
      total.add(t);
    }
  }
  std::printf(
      "wander: total over %.0f s: %d stops on a road or pavement (%d head-on into a wall), %d elsewhere, "
      "%d pins, %.1f s outside the town\n",
      total.gameSeconds, total.stopsOnStreet, total.stopsOnStreetExcused, total.stopsElsewhere, total.pins,
      total.secondsOutside);
  std::printf("wander: on the street, touching: %s\n", byText(total.streetBy).c_str());
  std::printf("wander: elsewhere, touching: %s\n", byText(total.elsewhereBy).c_str());
  if (broken) return 1;
  if (o.goals && (total.streetFaults() > 0 || total.secondsOutside > 0)) {
    std::printf("wander: goals not met\n");
    return 1;
  }
  return 0;
}
