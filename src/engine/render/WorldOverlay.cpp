// The overlay: meshes whose material is an overlay (the guidance arrows) are drawn after the
// world, over it, so that no tree, wall or roof standing in front of them hides them. They
// keep a depth of their own, so their parts still hide each other as they should, and they
// are drawn opaque, front to back, as the opaque world is.
#include "engine/render/TextureCache.hpp"
#include "engine/render/WorldView.hpp"

namespace sc {

void WorldPass::drawOverlay(View& v) {
  std::vector<ViewItem>& items = v.overlay;
  if (items.empty()) return;
  count(GlPassCounters::Overlay);
  std::vector<ViewItem> none;
  sortItems(items, none);
  std::vector<MeshInstance> instances;
  std::vector<ViewBatch> batches;
  collectBatches(items, instances, batches);

  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  const GlTexture& white = textures_.white();
  for (const ViewBatch& b : batches) {
    LightSet lights = lightsFor(v.points, b.lo, b.hi, v.camPos);
    Texturing texturing = b.detail ? WithDetail : b.tex == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(lights.variant, false, texturing), lights);
    state_.culling(b.shape == ShapeKind::Plane, b.mirrored);
    bindTextures(b.tex, b.detail);
    buffers_.draw(b.shape, &instances[b.first], b.count, b.lod);
    ++stats_.batches;
  }
  state_.culling(true, false);
}

}  // namespace sc
