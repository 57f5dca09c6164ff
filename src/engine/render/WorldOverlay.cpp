// The overlay: meshes whose material is an overlay (the guidance arrows) are drawn after the
// world, over it, so that no tree, wall or roof standing in front of them hides them. They
// keep a depth of their own, so their parts still hide each other as they should, and they
// are drawn opaque in the two states the opaque world is drawn in (depth, then colour), which
// the view primes already.
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/TextureCache.hpp"
#include "engine/render/WorldPass.hpp"

namespace sc {

namespace {

void cullFor(const ViewBatch& b) {
  if (b.shape == ShapeKind::Plane) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(b.mirrored ? GL_CCW : GL_CW);
}

}  // namespace

void WorldPass::drawOverlay(View& v, std::vector<ViewItem>& items, const glm::mat4& viewProj,
                            glm::vec3 camPos, const std::vector<ViewLight>& points) {
  if (items.empty()) return;
  std::vector<ViewItem> none;
  sortItems(items, none);
  std::vector<MeshInstance> instances;
  std::vector<ViewBatch> batches;
  collectBatches(items, instances, batches);
  buffers_.uploadInstances(instances.data(), instances.size());

  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  GlProgram& depth = depthProgram();
  depth.use();
  glUniformMatrix4fv(depth.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_LESS);
  for (const ViewBatch& b : batches) {
    cullFor(b);
    buffers_.draw(b.shape, b.first, b.count, b.lod);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  const GlTexture& white = textures_.white();
  for (const ViewBatch& b : batches) {
    LightSet lights = lightsFor(points, b.lo, b.hi, camPos);
    Texturing texturing = b.detail ? WithDetail : b.tex == &white ? Untextured : MainTexture;
    useMesh(v, meshProgram(lights.variant, false, texturing), lights);
    cullFor(b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.tex->id);
    if (b.detail) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, b.detail->id);
    }
    buffers_.draw(b.shape, b.first, b.count, b.lod);
    ++stats_.batches;
  }
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace sc
