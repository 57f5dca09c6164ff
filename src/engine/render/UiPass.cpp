/*
 * Turns a laid-out UI into a flat list of triangles and draws them over the picture already in the
 * window. draw() calls gather(), which walks the elements in paint order; the drawing helpers end
 * in shape() or clippedQuad(), which append vertices to verts_. The state shared by them is mode_
 * and image_: a change to either closes the current run through flush(), so a run needs just one
 * programme and one texture. GL draws nothing until submit() uploads new glyphs and vertices and
 * replays the runs in order. With the depth test off, that order alone decides what covers what.
 */
#include "engine/render/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Font.hpp"
#include "engine/render/RoadMap.hpp"
#include "engine/render/SceneIndex.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/TextureCache.hpp"
#include "platform/MeshView.hpp"
#include "platform/Picture.hpp"
#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Slider.hpp"
#include "platform/TextLabel.hpp"

namespace sc {

namespace {

// Position 2, texture place 2, colour 4, place from the centre 2 with half size 2, then radius and
// ring width. The attribute sizes in the constructor and the vertices written by shape() and
// clippedQuad() must add up to this same 14.
constexpr int kFloatsPerVertex = 14;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Not interactable is tested first, so a button disabled while held shows its disabled colour, not
// the pressed one.
Color buttonLook(const PushButton& b) {
  if (!b.interactable) return b.disabledColor;
  if (b.held) return b.pressedColor;
  return b.normalColor;
}

// Needs a current GL context. A failed build throws before the vertex array, buffer and font
// texture are made, which matters because the destructor does not run for a constructor that
// throws.
UiPass::UiPass(TextureCache& textures, bool gles) : textures_(textures) {
  std::string err;
  if (!programs_[Image].build("ui", shaders::kUiVertex, shaders::kUiFragment, gles, err) ||
      !programs_[Solid].build("ui shapes", shaders::kUiVertex, shaders::kUiSolidFragment, gles, err) ||
      !programs_[Text].build("ui text", shaders::kUiVertex, shaders::kUiTextFragment, gles, err))
    throw std::runtime_error(err);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Floats per attribute, giving offsets 0, 2, 4, 8 and 12 in the vertex. The third 4 packs the
  // place from the centre together with the half size.
  const GLint sizes[5] = {2, 2, 4, 4, 2};
  size_t off = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(off * sizeof(float)));
    off += static_cast<size_t>(sizes[a]);
  }
  glBindVertexArray(0);
  glGenTextures(1, &fontTex_);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  // The atlas has one byte per pixel and its rows are tightly packed, while GL assumes rows padded
  // to 4 bytes unless told otherwise.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GlyphAtlas& atlas = FontLibrary::shared().atlas();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels());
  int y0, y1;
  // The whole atlas has just been uploaded, so the rows marked as changed are taken here and the
  // values dropped; otherwise the first submit() would send them again.
  atlas.takeDirtyRows(y0, y1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPass::~UiPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteTextures(1, &fontTex_);
}

// Also run for a second gathering of the same frame, so it must drop everything queued before. The
// texture units set here, 0 for images and 1 for the font, are the ones submit() binds to.
void UiPass::begin(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (auto& p : programs_) {
    p.use();
    glUniform2f(p.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.uniform("uTex"), 0);
    glUniform1i(p.uniform("uFont"), 1);
  }
  // Set directly, not through bindImage(): that could flush vertices left from the last frame into
  // a run.
  mode_ = Image;
  image_ = textures_.white().id;
  verts_.clear();
  runs_.clear();
  runStart_ = 0;
}

// Must run before mode_ or image_ changes, since the run records their present values. An empty
// run is skipped. Floats become vertices: with runStart_ 84 and 252 floats queued, first is 6 and
// count is 12.
void UiPass::flush() {
  if (verts_.size() == runStart_) return;
  runs_.push_back({mode_, image_, static_cast<GLint>(runStart_ / kFloatsPerVertex),
                   static_cast<GLsizei>((verts_.size() - runStart_) / kFloatsPerVertex)});
  runStart_ = verts_.size();
}

void UiPass::submit() {
  if (runs_.empty()) return;
  // New glyphs go up before the first text is drawn: writing to the font texture after a
  // draw that samples it would make a CPU-shading GL finish the whole frame first.
  GlyphAtlas& atlas = FontLibrary::shared().atlas();
  int y0, y1;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  // y1 is one past the last changed row, so y1 - y0 rows of full width are sent, read from where
  // row y0 starts in the atlas.
  if (atlas.takeDirtyRows(y0, y1)) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, GlyphAtlas::kSize, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<size_t>(y0) * GlyphAtlas::kSize);
  }
  // Back to unit 0, so that the image binds in the loop below leave the font texture in place on
  // unit 1.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for every upload: the draws queued on the old data need not finish first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
               GL_STREAM_DRAW);
  // Null for the first run, which forces both a programme and a texture bind, whatever earlier
  // drawing left bound.
  const Run* last = nullptr;
  for (const Run& r : runs_) {
    if (!last || r.mode != last->mode) programs_[r.mode].use();
    if (!last || r.image != last->image) glBindTexture(GL_TEXTURE_2D, r.image);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    last = &r;
  }
}

// Only records the choice; the GL bind happens in submit(). Call it before quad() or ring(),
// because shape() picks the programme by the image current at that moment.
void UiPass::bindImage(GLuint tex) {
  if (tex == image_) return;
  flush();
  image_ = tex;
}

void UiPass::quad(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, Color c, float radius, bool text) {
  shape(m, lo, hi, uv0, uv1, c, radius, 0, text);
}

void UiPass::ring(const Affine2& m, Vec2 lo, Vec2 hi, Color c, float radius, float thickness) {
  shape(m, lo, hi, {0, 0}, {1, 1}, c, radius, thickness, false);
}

void UiPass::shape(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, Color c, float radius, float ring,
                   bool text) {
  // The white texture stands for no image and selects the plain programme. Text wins over both and
  // leaves image_ alone, so shapes after a text can go on with the image bound before it.
  Mode mode = text ? Text : image_ == textures_.white().id ? Solid : Image;
  if (mode != mode_) {
    flush();
    mode_ = mode;
  }
  Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  // Local y points up but texture rows run down, so the lower corners take uv1.y.
  const Vec2 uvs[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  for (int k : {0, 1, 2, 0, 2, 3}) {
    Vec2 p = m.apply(corners[k]);
    // The place inside the rectangle is kept in local units, untouched by `m`, to match the half
    // size, radius and ring width sent with it.
    Vec2 rel = corners[k] - centre;
    verts_.insert(verts_.end(), {p.x, p.y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a, rel.x, rel.y, half.x,
                                 half.y, radius, ring});
  }
  ++quads_;
}

void UiPass::text(const Affine2& m, Vec2 half, const std::string& s, float refSize, bool bold,
                  const std::string& align, Color c, bool shadow) {
  const FontFace* face = FontLibrary::shared().face(bold);
  if (!face || s.empty() || c.a <= 0) return;
  GlyphAtlas& atlas = FontLibrary::shared().atlas();
  // Glyphs are laid out at their final pixel size, scale of the matrix included: size 20 at UI
  // scale 1.5 under a zoom of 1.08 gives 32.4, so 32 pixels. The lower bound keeps the divisions
  // by sx below finite.
  float sx = std::max(1e-3f, m.scaleX());
  int px = std::max(4, static_cast<int>(std::lround(refSize * scale_ * sx)));
  float boxW = std::round(half.x * 2 * sx), boxH = std::round(half.y * 2 * sx);
  // Holds all that changes the layout; colour and shadow are left out because they are applied
  // when the quads are emitted.
  std::string key = std::to_string(face->id()) + '|' + std::to_string(px) + '|' +
                    std::to_string(static_cast<int>(boxW)) + '|' + std::to_string(static_cast<int>(boxH)) +
                    '|' + align + '|' + s;
  auto found = layouts_.find(key);
  if (found == layouts_.end()) {
    if (layouts_.size() > 2048) layouts_.clear();
    found = layouts_.emplace(key, layoutText(*face, atlas, s, px, boxW, boxH, align)).first;
  }
  if (atlas.generation() != atlasGeneration_) {
    // Layouts kept from before the atlas was cleared point at old slots (draw() records the frame again).
    atlasGeneration_ = atlas.generation();
    // This also drops the entry `found` points to, so the text must be laid out again before `lay`
    // refers to it.
    layouts_.clear();
    found = layouts_.emplace(key, layoutText(*face, atlas, s, px, boxW, boxH, align)).first;
  }
  const TextLayout& lay = found->second;
  const float inv = 1.0f / GlyphAtlas::kSize;
  // True for no rotation and equal scale on both axes, the one case where a glyph can be copied
  // pixel for pixel.
  bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && std::fabs(m.a - m.d) < 1e-6f;
  auto emit = [&](Vec2 shift, Color col) {
    for (const PlacedGlyph& g : lay.glyphs) {
      // Glyph places are window pixels from the box's top left, y down; here they become local
      // units from its centre, y up. With half.y 26, sx 1, g.y 10 and a height of 20, the glyph
      // spans y -4 to 16.
      Vec2 lo{-half.x + g.x / sx, half.y - (g.y + static_cast<float>(g.slot.h)) / sx};
      Vec2 hi{lo.x + static_cast<float>(g.slot.w) / sx, half.y - g.y / sx};
      Vec2 uv0{static_cast<float>(g.slot.x) * inv, static_cast<float>(g.slot.y) * inv};
      Vec2 uv1{static_cast<float>(g.slot.x + g.slot.w) * inv, static_cast<float>(g.slot.y + g.slot.h) * inv};
      if (axisAligned) {
        // Whole window pixels keep the glyphs crisp.
        Vec2 p = m.apply(lo);
        Vec2 snapped{std::round(p.x) + shift.x, std::round(p.y) + shift.y};
        Affine2 direct;
        direct.tx = snapped.x;
        direct.ty = snapped.y;
        // The matrix only moves, and the quad has the slot's own size, so one atlas texel covers
        // one window pixel.
        quad(direct, {0, 0}, {static_cast<float>(g.slot.w), static_cast<float>(g.slot.h)}, uv0, uv1, col, 0,
             true);
      } else {
        quad(m, lo + shift / sx, hi + shift / sx, uv0, uv1, col, 0, true);
      }
    }
  };
  // Emitted first so that the text covers it. It falls right and down by at least one pixel, and
  // fades with the text's alpha.
  if (shadow) emit({std::max(1.0f, scale_ * 1.5f), -std::max(1.0f, scale_ * 1.5f)}, {0, 0, 0, 0.45f * c.a});
  emit({0, 0}, c);
}

void UiPass::slider(const UiElement& e) {
  const Slider& s = *e.parts->slider;
  float span = s.maxValue - s.minValue;
  // An empty range would divide by zero, so the knob then stays at the left end. A value of 2.5 in
  // 0 to 10 gives 0.25, which puts x at half of h.x left of the centre.
  float f = span != 0 ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0;
  Vec2 h = e.half;
  // Half the track's height, never more than the element's: h.y 20 gives a track of 10 and a knob
  // radius of 16; h.y 4 gives 3 and 4.
  float th = std::min(h.y, std::max(3.0f, h.y * 0.5f));
  const GlTexture& white = textures_.white();
  bindImage(white.id);
  quad(e.toScreen, {-h.x, -th}, {h.x, th}, {0, 0}, {1, 1}, {0.05f, 0.07f, 0.15f, 0.55f}, th, false);
  float x = -h.x + 2 * h.x * f;
  if (f > 0) quad(e.toScreen, {-h.x, -th}, {x, th}, {0, 0}, {1, 1}, {1.0f, 0.78f, 0.18f, 1}, th, false);
  float r = std::min(h.y, th * 1.6f);
  quad(e.toScreen, {x - r, -r}, {x + r, r}, {0, 0}, {1, 1}, {1, 1, 1, 1}, r, false);
}

void UiPass::focusRing(const UiElement& e, float corner) {
  bindImage(textures_.white().id);
  // A thick light line with a thin dark edge outside it: it shows on the red buttons and on snow.
  const float w = std::max(3.0f, kFocusLine * scale_), edge = std::max(1.5f, 2 * scale_);
  // Both lines lie inside the edges given to ring(). At scale 1, w is 5 and edge 2: the light line
  // covers 1 to 6 pixels outside the element, the dark one 6 to 8, leaving a 1 pixel gap.
  const Vec2 h = e.half + Vec2(w + edge * 0.5f, w + edge * 0.5f);
  const float r = corner + w;
  ring(e.toScreen, -h - Vec2(edge, edge), h + Vec2(edge, edge), {0.02f, 0.03f, 0.1f, 0.85f}, r + edge, edge);
  ring(e.toScreen, -h, h, {1, 0.97f, 0.86f, 1}, r, w);
}

void UiPass::draw(const UiLayout& layout, const UiOverlay& overlay) {
  // Quads are gathered first and drawn at the end. When the glyph atlas fills up and is
  // cleared while gathering, the texts gathered before point at old slots: gather again.
  const GlyphAtlas& atlas = FontLibrary::shared().atlas();
  // Two passes at most, so a frame whose texts keep filling the atlas cannot loop for ever.
  for (int pass = 0; pass < 2; ++pass) {
    uint32_t generation = atlas.generation();
    gather(layout, overlay);
    if (atlas.generation() == generation) break;
  }
  // Blending is switched off again afterwards, but the depth test and face culling stay off;
  // drawing that needs them must enable them itself.
  submit();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Relies on the layout listing an element's descendants right after it with greater depth. A
// focused or disabled button at depth 3 thus governs what follows until an element of depth 3 or
// less appears.
void UiPass::gather(const UiLayout& layout, const UiOverlay& overlay) {
  quads_ = 0;
  scale_ = layout.scale();
  begin(layout.width(), layout.height());
  // The focused button and everything in it are drawn a little larger, its ring after the last of
  // them; what a button that cannot act now holds is dimmed with it.
  const UiElement* focused = nullptr;
  UiElement around;  // the focused element as drawn
  Affine2 zoom;
  float focusCorner = 0;
  int dimDepth = -1;
  Color dim{1, 1, 1, 1};
  for (const UiElement& laid : layout.elements()) {
    if (focused && laid.depth <= focused->depth) {
      focusRing(around, focusCorner);
      focused = nullptr;
    }
    if (dimDepth >= 0 && laid.depth <= dimDepth) dimDepth = -1;
    const ObjectParts& p = *laid.parts;
    if (overlay.focused && p.object == overlay.focused) {
      focused = &laid;
      Vec2 c = laid.toScreen.apply({0, 0});
      // Scales about the button's centre in window pixels: for c.x 100, 100 * 1.08 - 8 is 100
      // again, so the centre stays put.
      zoom = Affine2{kFocusZoom, 0, 0, kFocusZoom, c.x * (1 - kFocusZoom), c.y * (1 - kFocusZoom)};
      focusCorner = p.picture ? p.picture->corner * scale_ : 0;
    }
    UiElement e = laid;
    // The element's own transform applies first and the zoom after it, so children grow about the
    // button's centre and not their own.
    if (focused) e.toScreen = zoom.then(laid.toScreen);
    if (focused == &laid) around = e;
    // Read before this element's own button can start dimming below, so a disabled button gets its
    // disabled colour once, through buttonLook(), and only its contents are dimmed.
    const bool dimmed = dimDepth >= 0;
    for (MeshView* mv : p.meshes) {
      if (!mv->enabled() || !mv->material) continue;
      const Material& m = *mv->material;
      const Texture* t = m.texture();
      const GlTexture& gt = t ? textures_.get(t->generator) : textures_.white();
      bindImage(gt.id);
      float rep = t ? t->repeat : 1;
      Vec2 off = m.mainTextureOffset();
      Color c = m.color;
      c.a *= m.alpha;
      if (t) c = times(c, t->tint);
      if (dimmed) c = times(c, dim);
      quad(e.toScreen, -e.half, e.half, off, off + Vec2(rep, rep), c, 0, false);
    }
    if (p.picture && p.picture->enabled()) {
      const Picture& pic = *p.picture;
      Color c = pic.color;
      if (p.button && p.button->enabled()) c = times(c, buttonLook(*p.button));
      if (dimmed) c = times(c, dim);
      float rep = 1;
      if (pic.texture) {
        const GlTexture& gt = textures_.get(pic.texture->generator);
        bindImage(gt.id);
        c = times(c, pic.texture->tint);
        // Repeats are used only for a texture that wraps; otherwise the picture shows it once.
        if (gt.wrap) rep = pic.texture->repeat;
      } else {
        bindImage(textures_.white().id);
      }
      if (c.a > 0) quad(e.toScreen, -e.half, e.half, {0, 0}, {rep, rep}, c, pic.corner * scale_, false);
    }
    if (p.slider && p.slider->enabled()) slider(e);
    if (p.map && p.map->enabled()) roadMap(e, *p.map);
    if (p.text && p.text->enabled()) {
      const TextLabel& t = *p.text;
      // Brightness weighted by how strongly the eye sees red, green and blue. Light text gets a
      // shadow: white gives 1, pure red 0.3. The undimmed colour is used, so dimming does not take
      // the shadow away.
      float lum = 0.3f * t.color.r + 0.59f * t.color.g + 0.11f * t.color.b;
      text(e.toScreen, e.half, t.text, t.size, t.bold, t.align, dimmed ? times(t.color, dim) : t.color,
           lum > 0.6f);
    }
    if (!overlay.keyHints.empty() && p.object->tag() == "KeyHints")
      text(e.toScreen, e.half, overlay.keyHints, 20, false, "left", {1, 1, 1, 0.95f}, true);
    // Only the outermost disabled button sets the dimming; one nested inside it would otherwise
    // replace the colour and end the dimming too early.
    if (p.button && p.button->enabled() && !p.button->interactable && dimDepth < 0) {
      dimDepth = laid.depth;
      dim = p.button->disabledColor;
    }
  }
  // When the focused button or its contents come last in the layout, no later element has closed
  // the ring.
  if (focused) focusRing(around, focusCorner);
  if (overlay.videoProgress >= 0) video(layout.width(), layout.height(), overlay.videoProgress);
  if (!overlay.notice.empty() && overlay.noticeAlpha > 0) {
    Affine2 top;
    top.tx = static_cast<float>(layout.width()) * 0.5f;
    Vec2 half{560 * scale_, 26 * scale_};
    // As wide as its text needs, so that it fits between the corner controls at the top.
    if (const FontFace* face = FontLibrary::shared().face(false)) {
      int px = std::max(4, static_cast<int>(std::lround(20 * scale_)));
      TextLayout lay = layoutText(*face, FontLibrary::shared().atlas(), overlay.notice, px,
                                  std::round(half.x * 2), std::round(half.y * 2), "center");
      // With a text 300 wide at scale 1 the half width is 174, limited to 560. text() below lays
      // the notice out again for this narrower box.
      half.x = std::min(half.x, lay.width * 0.5f + 24 * scale_);
    }
    // Placed where it hides no button: the screenshot's path or the store's notice stays readable.
    top.ty = noticeBandY(layout, half.x, half.y);
    bindImage(textures_.white().id);
    quad(top, -half, half, {0, 0}, {1, 1}, {0.02f, 0.04f, 0.12f, 0.8f * overlay.noticeAlpha}, 12 * scale_,
         false);
    text(top, half, overlay.notice, 20, false, "center", {1, 1, 1, overlay.noticeAlpha}, false);
  }
  // The last run has no later change of image or mode to close it; without this it would never
  // reach submit().
  flush();
}

void UiPass::video(int width, int height, float progress) {
  const float w = static_cast<float>(width), h = static_cast<float>(height), s = scale_;
  bindImage(textures_.white().id);
  Affine2 middle;
  middle.tx = w * 0.5f;
  middle.ty = h * 0.5f;
  // The video covers everything; the game waits behind it.
  quad(middle, {-w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}, {0, 0}, {1, 1}, {0.01f, 0.02f, 0.06f, 0.94f}, 0,
       false);
  Affine2 title = middle;
  title.ty += 90 * s;
  text(title, {420 * s, 50 * s}, "VIDEO", 54, true, "center", {1, 0.92f, 0.3f, 1}, true);
  Affine2 bar = middle;
  bar.ty -= 10 * s;
  const float halfBar = 300 * s;
  // Kept within 0 to 1 so the fill cannot run past the bar. At 0.25 and scale 1 it reaches from
  // -300 to -150.
  float p = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
  quad(bar, {-halfBar, -9 * s}, {halfBar, 9 * s}, {0, 0}, {1, 1}, {0.25f, 0.28f, 0.4f, 1}, 9 * s, false);
  if (p > 0)
    quad(bar, {-halfBar, -9 * s}, {-halfBar + 2 * halfBar * p, 9 * s}, {0, 0}, {1, 1}, {1, 0.8f, 0.1f, 1},
         9 * s, false);
  Vec2 centre, half;
  // The rectangle comes from the shared function so that other code asking for it gets the one
  // drawn here: at 1280 by 720 and scale 1, the centre is (640, 210) and the half size 110 by 34.
  videoSkipControl(width, height, s, centre, half);
  Affine2 skip;
  skip.tx = centre.x;
  skip.ty = centre.y;
  bindImage(textures_.white().id);
  quad(skip, -half, half, {0, 0}, {1, 1}, {0.78f, 0.1f, 0.12f, 1}, 16 * s, false);
  text(skip, half, "SKIP", 28, true, "center", {1, 1, 1, 1}, false);
}

}  // namespace sc
