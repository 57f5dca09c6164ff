/*
 * Turns still parts into merged meshes: a part's corners are carried into the world, its flat
 * faces are cut into pieces, and a piece joins the mesh of the ground square its centre lies in,
 * split further by textures, culling and size. Light is summed into the vertices as they are
 * added. For that, bake() first fills the shared list `reach` for a piece through LightGrid and
 * then emits it, since put() reads that list for each lit vertex. The grid and the meshes live for
 * one bake() call, so nothing carries over to the next.
 */
#include "engine/render/StaticBatcher.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace sc {

namespace {

// Faces are first cut to pieces of about this size (scene units), so that each lands in one area.
constexpr float kCoarseEdge = 24;
// Bounds the vertex count of huge faces: up to 80 x 24 = 1920 units a side the pieces keep to 24
// units, beyond that they grow.
constexpr int kMaxCoarseCuts = 80;
// Where a light reaches, pieces are cut to a quarter of its range, at most this many times a side.
constexpr int kMaxFineCuts = 8;
// Share of a light's range taken as the step: a range of 10 gives 5, a quarter of the lit sphere's
// width, so a 24 unit side is cut into 5.
constexpr float kFineShare = 0.5f;
constexpr float kLightGrid = 16;  // side of the squares lights are looked up by

// x fills the upper half and z the lower; z goes through uint32_t so that a negative one does not
// spread its sign bits over x.
int64_t gridKey(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }

// The still lights by the squares of the ground they reach.
class LightGrid {
 public:
  // Enters a light in each square its range covers on x and z, height left out. The grid refers to
  // `lights` instead of copying it, so that list must outlive the grid and stay unchanged.
  explicit LightGrid(const std::vector<StaticLight>& lights) : lights_(lights) {
    for (size_t i = 0; i < lights.size(); ++i) {
      const StaticLight& l = lights[i];
      // At x = 20 with range 10, the span from 10 to 30 covers squares 0 and 1.
      int x0 = cell(l.pos.x - l.range), x1 = cell(l.pos.x + l.range);
      int z0 = cell(l.pos.z - l.range), z1 = cell(l.pos.z + l.range);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) squares_[gridKey(x, z)].push_back(static_cast<int>(i));
    }
  }
  // Lights whose sphere touches the box [lo, hi].
  void reaching(glm::vec3 lo, glm::vec3 hi, std::vector<int>& out) const {
    out.clear();
    for (int x = cell(lo.x); x <= cell(hi.x); ++x)
      for (int z = cell(lo.z); z <= cell(hi.z); ++z) {
        auto it = squares_.find(gridKey(x, z));
        if (it == squares_.end()) continue;
        for (int i : it->second) {
          const StaticLight& l = lights_[static_cast<size_t>(i)];
          // For a light inside the box this is its own position, at distance 0. The squares ignore
          // height, so this test is what drops lights too far above or below.
          glm::vec3 nearest = glm::clamp(l.pos, lo, hi);
          if (glm::dot(nearest - l.pos, nearest - l.pos) > l.range * l.range) continue;
          // A light can be listed in several of the squares walked here; a second entry would make
          // put() add its light twice.
          if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
        }
      }
  }
  const StaticLight& operator[](int i) const { return lights_[static_cast<size_t>(i)]; }

 private:
  // Rounds down, not toward zero: v = -1 belongs to square -1, while a plain cast would put it in
  // square 0.
  static int cell(float v) { return static_cast<int>(std::floor(v / kLightGrid)); }
  const std::vector<StaticLight>& lights_;
  std::unordered_map<int64_t, std::vector<int>> squares_;
};

// The point at (a, b) of quad `c` (corners 00, 10, 01, 11), between its corners.
BakedVertex bilerp(const BakedVertex c[4], float a, float b) {
  // Starts at zero because the light's rgb is not mixed between corners: put() adds it for the
  // finished position.
  BakedVertex o{};
  auto mix = [&](const float* p00, const float* p10, const float* p01, const float* p11, float* out, int n) {
    for (int k = 0; k < n; ++k) {
      float bottom = p00[k] + (p10[k] - p00[k]) * a, top = p01[k] + (p11[k] - p01[k]) * a;
      out[k] = bottom + (top - bottom) * b;
    }
  };
  mix(c[0].pos, c[1].pos, c[2].pos, c[3].pos, o.pos, 3);
  // The result is not made unit length again, which is right as long as the four corners share one
  // normal, as on a flat face.
  mix(c[0].normal, c[1].normal, c[2].normal, c[3].normal, o.normal, 3);
  mix(c[0].uv, c[1].uv, c[2].uv, c[3].uv, o.uv, 2);
  mix(c[0].detailUv, c[1].detailUv, c[2].detailUv, c[3].detailUv, o.detailUv, 2);
  // cornersInWorld() gives the corners of a part one colour and one lit flag, so the first corner
  // speaks for all four.
  std::copy_n(c[0].color, 4, o.color);
  o.light[3] = c[0].light[3];
  return o;
}

// Cuts quad `c` into nu x nv smaller quads and hands each (its four corners) to `emit`.
template <typename Emit>
void cutQuad(const BakedVertex c[4], int nu, int nv, Emit&& emit) {
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      // The end of one cell and the start of the next come from the same division, so neighbouring
      // pieces meet at equal positions without cracks.
      float a0 = static_cast<float>(i) / static_cast<float>(nu),
            a1 = static_cast<float>(i + 1) / static_cast<float>(nu);
      float b0 = static_cast<float>(j) / static_cast<float>(nv),
            b1 = static_cast<float>(j + 1) / static_cast<float>(nv);
      const BakedVertex q[4] = {bilerp(c, a0, b0), bilerp(c, a1, b0), bilerp(c, a0, b1), bilerp(c, a1, b1)};
      emit(q);
    }
}

float distance(const BakedVertex& a, const BakedVertex& b) {
  return glm::length(glm::vec3(b.pos[0] - a.pos[0], b.pos[1] - a.pos[1], b.pos[2] - a.pos[2]));
}

// Rounds up so that pieces do not exceed `step` until `most` is reached: 100 / 24 gives 5 pieces
// of 20. A zero length still gives one piece.
int cuts(float length, float step, int most) {
  return std::clamp(static_cast<int>(std::ceil(length / step)), 1, most);
}

glm::vec3 at(const BakedVertex& v) { return {v.pos[0], v.pos[1], v.pos[2]}; }

}  // namespace

glm::vec3 StaticBatcher::lightAt(glm::vec3 pos, glm::vec3 normal, const StaticLight& light) {
  glm::vec3 toLight = light.pos - pos;
  float d2 = glm::dot(toLight, toLight);
  // Reaches zero at the range's edge and is squared below: at half the range 0.75 becomes 0.5625.
  float fall = std::max(1.0f - d2 / (light.range * light.range), 0.0f);
  // A surface turned away keeps a quarter of the light. The floor under d2 avoids dividing by zero
  // when the light sits on the surface.
  float facing = std::max(glm::dot(normal, toLight) / std::sqrt(std::max(d2, 1e-6f)), 0.0f) * 0.75f + 0.25f;
  return light.color * (fall * fall * facing);
}

namespace {

// The part's corners in the world: position, normal, both texture coordinates and colour, unlit
// (the light's fourth channel says whether the corner takes baked light at all).
std::vector<BakedVertex> cornersInWorld(const StaticPart& part, const MeshData& shape, bool lit) {
  std::vector<BakedVertex> corners(shape.vertices.size());
  for (size_t k = 0; k < shape.vertices.size(); ++k) {
    const MeshVertex& s = shape.vertices[k];
    BakedVertex& o = corners[k];
    glm::vec3 p(part.model * glm::vec4(s.pos[0], s.pos[1], s.pos[2], 1));
    glm::vec3 n = part.normal * glm::vec3(s.normal[0], s.normal[1], s.normal[2]);
    float len = glm::length(n);
    // A normal squashed to nothing by the matrix would divide by zero, so it points up instead.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    std::copy_n(&p.x, 3, o.pos);
    std::copy_n(&n.x, 3, o.normal);
    o.uv[0] = s.uv[0] * part.uv.z + part.uv.x;
    o.uv[1] = s.uv[1] * part.uv.z + part.uv.y;
    o.detailUv[0] = s.uv[0] * part.detailUv.z + part.detailUv.x;
    o.detailUv[1] = s.uv[1] * part.detailUv.z + part.detailUv.y;
    std::copy_n(&part.color.x, 4, o.color);
    o.light[0] = o.light[1] = o.light[2] = 0;
    o.light[3] = lit ? 1.0f : 0.0f;
  }
  return corners;
}

}  // namespace

std::vector<BakedMesh> StaticBatcher::bake(const std::vector<StaticPart>& parts,
                                           const std::vector<StaticLight>& lights) const {
  LightGrid grid(lights);
  using Key = std::tuple<int, int, const void*, const void*, bool, bool>;
  // Map entries stay where they are while others are inserted, so `last` remains valid; the order
  // of the keys is also the order of the result.
  std::map<Key, BakedMesh> meshes;
  std::vector<int> reach;
  // The mesh used last, kept because neighbouring pieces often share a key and then need no
  // lookup.
  BakedMesh* last = nullptr;
  Key lastKey{};
  std::vector<MeshData> shapes[static_cast<size_t>(ShapeKind::Count)];
  for (const StaticPart& part : parts) {
    auto& levels = shapes[static_cast<size_t>(part.shape)];
    if (levels.empty())
      for (int segments : kRoundDetail) levels.push_back(makeShape(part.shape, segments));
    // Shapes are built once per kind and call, at all detail levels. The clamp relies on
    // kRoundDetail having at least three entries.
    const MeshData& shape = levels[static_cast<size_t>(std::clamp(part.lod, 0, 2))];
    const bool lit = part.uv.w < 0.5f;
    std::vector<BakedVertex> corners = cornersInWorld(part, shape, lit);
    // Each piece goes to the area of its centre, lit by the lights that reach it: a triangle,
    // or a quad (corners 00, 10, 01, 11) cut into nu x nv cells that share their corners.
    auto meshAt = [&](glm::vec3 centre) -> BakedMesh& {
      int cx = static_cast<int>(std::floor(centre.x / cellSize_)),
          cz = static_cast<int>(std::floor(centre.z / cellSize_));
      Key key{cx, cz, part.texture, part.detail, part.twoSided, part.small};
      if (!last || key != lastKey) {
        last = &meshes[key];
        lastKey = key;
      }
      BakedMesh& m = *last;
      // An empty mesh is a new one, since a call to meshAt() is followed by put(). Its bounds
      // start at the piece's centre; starting at zero would stretch them to the world's origin.
      if (m.vertices.empty()) {
        m.cellX = cx;
        m.cellZ = cz;
        m.texture = part.texture;
        m.detail = part.detail;
        m.twoSided = part.twoSided;
        m.nearOnly = part.small;
        m.lo = m.hi = centre;
      }
      return m;
    };
    // Takes the vertex by value, since the light is added to this copy. The sum is not clamped, so
    // overlapping lights can exceed 1.
    auto put = [&](BakedMesh& m, BakedVertex v) {
      if (lit)
        for (int i : reach) {
          glm::vec3 l = lightAt(at(v), glm::vec3(v.normal[0], v.normal[1], v.normal[2]), grid[i]);
          v.light[0] += l.r;
          v.light[1] += l.g;
          v.light[2] += l.b;
        }
      m.lo = glm::min(m.lo, at(v));
      m.hi = glm::max(m.hi, at(v));
      m.vertices.push_back(v);
    };
    auto triangle = [&](uint32_t i0, uint32_t i1, uint32_t i2, std::vector<uint32_t>& out) {
      // Swapping two corners turns the winding back after a mirroring matrix, which keeps
      // triangles counter-clockwise seen from outside.
      if (part.mirrored) std::swap(i1, i2);
      out.insert(out.end(), {i0, i1, i2});
    };
    auto emitTriangle = [&](const BakedVertex tri[3]) {
      BakedMesh& m = meshAt((at(tri[0]) + at(tri[1]) + at(tri[2])) / 3.0f);
      auto base = static_cast<uint32_t>(m.vertices.size());
      for (int k = 0; k < 3; ++k) put(m, tri[k]);
      triangle(base, base + 1, base + 2, m.indices);
    };
    auto emitGrid = [&](const BakedVertex c[4], int nu, int nv) {
      // The whole grid goes to one mesh, chosen by the centre, so its rim may overhang the area;
      // `lo` and `hi` follow the real vertices. A 2 x 2 grid adds 9 vertices and 24 indices.
      BakedMesh& m = meshAt((at(c[0]) + at(c[1]) + at(c[2]) + at(c[3])) * 0.25f);
      auto base = static_cast<uint32_t>(m.vertices.size());
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
          put(m, bilerp(c, static_cast<float>(i) / static_cast<float>(nu),
                        static_cast<float>(j) / static_cast<float>(nv)));
      const auto row = static_cast<uint32_t>(nu + 1);
      for (uint32_t j = 0; j < static_cast<uint32_t>(nv); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(nu); ++i) {
          uint32_t v00 = base + j * row + i, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
          // As the shapes make a quad: 00-10-11 and 00-11-01.
          triangle(v00, v10, v11, m.indices);
          triangle(v00, v11, v01, m.indices);
        }
    };
    auto boundsOf = [](const BakedVertex* piece, int corners, glm::vec3& lo, glm::vec3& hi) {
      lo = hi = at(piece[0]);
      for (int k = 1; k < corners; ++k) {
        lo = glm::min(lo, at(piece[k]));
        hi = glm::max(hi, at(piece[k]));
      }
    };
    glm::vec3 lo, hi;
    if (part.shape == ShapeKind::Box || part.shape == ShapeKind::Plane) {
      // Flat faces: four corners each (00, 10, 01, 11), cut along each side by its own length.
      for (size_t q = 0; q + 3 < corners.size(); q += 4) {
        const BakedVertex* face = &corners[q];
        float lu = distance(face[0], face[1]), lv = distance(face[0], face[2]);
        cutQuad(face, cuts(lu, kCoarseEdge, kMaxCoarseCuts), cuts(lv, kCoarseEdge, kMaxCoarseCuts),
                [&](const BakedVertex piece[4]) {
                  boundsOf(piece, 4, lo, hi);
                  // Without the clear, an emissive part would be cut finely for lights left over
                  // from an earlier piece.
                  if (lit)
                    grid.reaching(lo, hi, reach);
                  else
                    reach.clear();
                  if (reach.empty()) return emitGrid(piece, 1, 1);
                  float step = 1e9f;
                  // The light with the shortest range sets the step, as its pool needs the finest
                  // cells.
                  for (int i : reach) step = std::min(step, grid[i].range * kFineShare);
                  emitGrid(piece, cuts(distance(piece[0], piece[1]), step, kMaxFineCuts),
                           cuts(distance(piece[0], piece[2]), step, kMaxFineCuts));
                });
      }
    } else {
      // Round shapes are small: lit at their own corners.
      for (size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        // Corners are copied per triangle, because neighbouring triangles may land in different
        // meshes.
        const BakedVertex tri[3] = {corners[shape.indices[t]], corners[shape.indices[t + 1]],
                                    corners[shape.indices[t + 2]]};
        boundsOf(tri, 3, lo, hi);
        if (lit)
          grid.reaching(lo, hi, reach);
        else
          reach.clear();
        emitTriangle(tri);
      }
    }
  }
  std::vector<BakedMesh> out;
  out.reserve(meshes.size());
  for (auto& [key, mesh] : meshes) out.push_back(std::move(mesh));
  return out;
}

}  // namespace sc
