/*
 * Repeats a town layout along x by appending shifted, renamed copies of its entries to the
 * document. repeatTown() records each road's axis, then for each extra copy sets the Copier's
 * shift and suffix and runs its section methods over the original document. Results go into a
 * separate output, so copies are never copied again. Coordinates along a road move only if the
 * road runs along x; otherwise the road itself has moved.
 */
#include "TownCopies.hpp"

#include <map>

namespace scenegen {

namespace {

// One more copy of the town, `shift` units along x, its names ending in `suffix`.
struct Copier {
  // Must be filled before the methods below run; lookups use names without the suffix.
  std::map<std::string, bool> alongX;  // by road name, from the original roads
  double shift;
  std::string suffix;

  std::string road(const Node& n) const {
    std::string name = n.text();
    if (!alongX.count(name)) n.fail("no road named '" + name + "'");
    return name + suffix;
  }
  // A coordinate along road `name`: east-west roads run along x, which moves.
  double along(const std::string& name, double a) const { return alongX.at(name) ? a + shift : a; }

  // Each entry of `items` copied, then changed by `edit(entry, copy)`.
  template <class Edit>
  static json each(const std::vector<Node>& items, Edit edit) {
    json out = json::array();
    for (auto& n : items) {
      // Starts from the whole entry, so fields that `edit` leaves alone carry over unchanged.
      json c = n.value();
      edit(n, c);
      out.push_back(c);
    }
    return out;
  }

  json roads(const Node& top) const {
    return each(top.at("roads").list(), [this](const Node& r, json& c) {
      c["name"] = r.text("name") + suffix;
      if (r.text("along") == "x") {
        // With a shift of -200, an east-west road from 0 to 200 runs from -200 to 0; a north-south
        // one moves its centre line instead.
        c["from"] = r.number("from") + shift;
        c["to"] = r.number("to") + shift;
      } else {
        c["at"] = r.number("at") + shift;
      }
    });
  }

  json blocks(const Node& top) const {
    return each(top.at("blocks").list(), [this](const Node& b, json& c) {
      c["name"] = b.text("name") + suffix;
      // Keeps an existing copyOf, so a copy of a copy still draws the houses of the first block.
      c["copyOf"] = b.textOr("copyOf", b.text("name"));
      for (const char* side : {"south", "north", "west", "east"}) c[side] = road(b.at(side));
    });
  }

  // Light rows and banners: on a road, at places along it.
  json onRoads(const Node& top, const char* key) const {
    return each(top.listOr(key), [this](const Node& e, json& c) {
      std::string name = e.text("road");
      c["road"] = road(e.at("road"));
      for (const char* k : {"from", "to", "at"})
        if (e.has(k)) c[k] = along(name, e.number(k));
    });
  }

  json woods(const Node& top) const {
    return each(top.listOr("woods"), [this](const Node& w, json& c) {
      // The rectangle is [x0, z0, x1, z1]; the z values stay.
      Node r = w.at("rect");
      c["rect"] = {r.at(size_t{0}).number() + shift, r.at(size_t{1}).number(),
                   r.at(size_t{2}).number() + shift, r.at(size_t{3}).number()};
    });
  }

  json traffic(const Node& top) const {
    return each(top.listOr("traffic"), [this](const Node& t, json& c) {
      Node start = t.at("start");
      std::string first = start.at(size_t{0}).text();
      c["start"] = {road(start.at(size_t{0})), along(first, start.at(size_t{1}).number())};
      json roads = json::array();
      // `end` is measured along the last road driven, which is the start road when the list is
      // empty.
      std::string last = first;
      for (auto& r : t.at("roads").list()) {
        roads.push_back(road(r));
        last = r.text();
      }
      c["roads"] = roads;
      c["end"] = along(last, t.number("end"));
    });
  }
};

void append(json& list, const json& more) {
  for (auto& e : more) list.push_back(e);
}

}  // namespace

json repeatTown(const json& doc, int copies, const std::string& file) {
  Node top(doc, file);
  // A count of 1 adds nothing and leaves the bounds as they were.
  if (copies < 1 || copies > 9)
    throw LayoutError(file + ": the town can be repeated 1 to 9 times, not " + std::to_string(copies));
  Node b = top.at("bounds");
  double x0 = b.at(size_t{0}).number(), x1 = b.at(size_t{2}).number();
  if (!(x1 > x0)) b.fail("expected [x0, z0, x1, z1] with x0 < x1 and z0 < z1");
  Copier copier;
  for (auto& r : top.at("roads").list()) copier.alongX[r.text("name")] = r.choice("along", {"x", "z"}) == "x";
  json out = doc;
  for (int k = 2; k <= copies; ++k) {
    // Copies line up toward -x: bounds from 0 to 200 put the second town at -200 and the third at
    // -400.
    copier.shift = -(x1 - x0) * (k - 1);
    copier.suffix = "_" + std::to_string(k);
    append(out["roads"], copier.roads(top));
    append(out["blocks"], copier.blocks(top));
    // Without these tests, out[...] would create a null entry for a section the layout does not
    // have.
    if (top.has("woods")) append(out["woods"], copier.woods(top));
    if (top.has("lightRows")) append(out["lightRows"], copier.onRoads(top, "lightRows"));
    if (top.has("banners")) append(out["banners"], copier.onRoads(top, "banners"));
    if (top.has("traffic")) append(out["traffic"], copier.traffic(top));
  }
  // The lower x bound reaches out to the farthest copy: 0 - 200 * 2 = -400 for three towns.
  out["bounds"][0] = x0 - (x1 - x0) * (copies - 1);
  return out;
}

}  // namespace scenegen
