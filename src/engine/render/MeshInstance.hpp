#pragma once
// Per-instance data of a mesh draw, kept apart from the GL buffers so that what
// a frame draws can be worked out without GL (ViewItems).

namespace sc {

/// Per-instance data of a mesh draw: 33 floats (see the mesh shader's i* inputs).
struct MeshInstance {
  float model[16];
  float normal[9];
  float color[4];
  float uv[4];      // offset x, offset y, repeat, emissive (0/1)
  float detail[4];  // offset x, offset y, repeat, unused
};

}  // namespace sc
