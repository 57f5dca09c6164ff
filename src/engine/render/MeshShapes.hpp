#pragma once
// Unit primitive shapes: each fits a 1x1x1 box centred on the origin and is
// scaled by the MeshView's size when drawn.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sc {

struct MeshVertex {
  float pos[3];
  float normal[3];
  float uv[2];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

enum class ShapeKind { Box, Plane, Cylinder, Cone, Sphere, Count };

/// Whether the shape comes in several detail levels (cylinder, cone, sphere).
inline bool isRound(ShapeKind k) {
  return k == ShapeKind::Cylinder || k == ShapeKind::Cone || k == ShapeKind::Sphere;
}
/// The shape named in a MeshView ("box", "plane", ...); Box for an unknown name.
ShapeKind shapeFromName(std::string_view name, bool* known = nullptr);
/// Round shapes are made in these detail levels (segments around), finest first.
inline constexpr int kRoundDetail[3] = {20, 10, 6};
/// Geometry of a unit shape; round ones with `segments` around (at least 3).
MeshData makeShape(ShapeKind kind, int segments = kRoundDetail[0]);

}  // namespace sc
