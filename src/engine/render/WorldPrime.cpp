// Priming: a GL that compiles shader code for each combination of programme and drawing
// state only when a draw first uses it (Mesa's llvmpipe does) would otherwise stall the
// first frame that shows, say, a transparent textured mesh under two point lights.
#include <algorithm>
#include <chrono>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/TextureCache.hpp"
#include "engine/render/WorldPass.hpp"

namespace sc {

namespace {

enum class Pass { Opaque, Clear, Sky, Unlit, MergedDepth, Merged };
enum Blend { NoBlend, AlphaBlend, Additive };

// Every state the view draws in, as its phases set it (see WorldPass.cpp).
struct PrimeState {
  Pass pass;
  GLenum depthFunc;
  bool depthWrite, colour;
  Blend blend;
  const char* texture;  // of the unlit passes
};
const PrimeState kPrimeStates[] = {
    {Pass::Opaque, GL_LEQUAL, true, true, NoBlend, nullptr},
    {Pass::Sky, GL_LEQUAL, false, true, NoBlend, nullptr},
    {Pass::Unlit, GL_LEQUAL, false, true, Additive, "glow"},      // stars and the moon's halo
    {Pass::Unlit, GL_LEQUAL, false, true, AlphaBlend, "circle"},  // the moon's disc
    {Pass::Clear, GL_LEQUAL, false, true, AlphaBlend, nullptr},
    {Pass::Unlit, GL_LESS, false, true, Additive, "glow"},     // the point lights' glows
    {Pass::Unlit, GL_LESS, false, true, AlphaBlend, "white"},  // line renderers
    {Pass::MergedDepth, GL_LESS, true, false, NoBlend, nullptr},
    {Pass::Merged, GL_LEQUAL, true, true, NoBlend, nullptr},
};

bool meshPass(Pass p) { return p == Pass::Opaque || p == Pass::Clear || p == Pass::Merged; }

// Puts every vertex at clip position (2, 2, 0, 1), outside the view: nothing is drawn.
glm::mat4 outsideView() {
  glm::mat4 m(0.0f);
  m[3] = glm::vec4(2, 2, 0, 1);
  return m;
}

// The main texture on unit 0 and the detail texture on unit 1, as the mesh programmes sample them.
void bindBoth(const GlTexture& t) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t.id);
}

// Priming a target stops after this much time in one frame (ms); one compile may exceed it.
constexpr double kPrimeBudgetMs = 6;

}  // namespace

void WorldPass::listPrimes() {
  for (size_t s = 0; s < std::size(kPrimeStates); ++s) {
    if (kPrimeStates[s].pass == Pass::MergedDepth && !mergedFrom_) mergedFrom_ = primes_.size();
    if (!meshPass(kPrimeStates[s].pass)) {
      primes_.push_back({s, 0, Untextured});
      continue;
    }
    for (int v = 0; v < kLightVariantCount; ++v)
      for (Texturing t : {Untextured, MainTexture, WithDetail}) primes_.push_back({s, v, t});
  }
}

void WorldPass::noteDetail() {
  if (detailSeen_) return;
  detailSeen_ = true;
  // Walk the list again for the detail programmes; what is made already costs little.
  primed_[0] = primed_[1] = 0;
}

void WorldPass::prime(int target) {
  size_t& next = primed_[target];
  if (!priming_ || next >= (town_.meshes().empty() ? mergedFrom_ : primes_.size())) return;
  auto start = std::chrono::steady_clock::now();
  const glm::mat4 outside = outsideView();
  const GlTexture& white = textures_.white();
  // One instance in place, so that the instanced draws read defined data; the frame block puts
  // every vertex outside the view.
  MeshInstance one{};
  glm::mat4 identity(1.0f);
  std::copy_n(glm::value_ptr(identity), 16, one.model);
  FrameValues frame{};
  std::copy_n(glm::value_ptr(outside), 16, frame.viewProj);
  std::copy_n(glm::value_ptr(outside), 16, frame.invViewProj);
  frame_.set(frame);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  for (; next < primes_.size(); ++next) {
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
        kPrimeBudgetMs)
      break;
    const Prime& p = primes_[next];
    // No scene so far has a detail texture: its programmes would only hold memory.
    if (p.texturing == WithDetail && !detailSeen_) continue;
    const PrimeState& s = kPrimeStates[p.state];
    bool merged = s.pass == Pass::Merged || s.pass == Pass::MergedDepth;
    if (merged && town_.meshes().empty()) break;  // the merged town's states (last) wait for one
    glDepthFunc(s.depthFunc);
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    GLboolean c = s.colour ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
    if (s.blend == NoBlend)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, s.blend == Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    if (s.pass == Pass::Unlit) {
      drawUnlit(std::vector<float>(27, 0.0f), textures_.get(s.texture).id, s.blend == Additive, 0.01f);
      continue;
    }
    GlProgram& prog = s.pass == Pass::MergedDepth ? depthMergedProgram()
                      : s.pass == Pass::Sky       ? skyProgram()
                                                  : meshProgram(p.lights, s.pass == Pass::Clear,
                                                                static_cast<Texturing>(p.texturing), merged);
    prog.use();
    bindBoth(white);
    if (s.pass == Pass::Sky) {
      const float outsideView[6] = {2, 2, 3, 2, 2, 3};
      glBindVertexArray(skyVao_);
      glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
      glBufferData(GL_ARRAY_BUFFER, sizeof outsideView, outsideView, GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    } else if (merged) {
      town_.draw(town_.meshes().front());
    } else {
      buffers_.draw(ShapeKind::Box, &one, 1, 0);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
}

}  // namespace sc
