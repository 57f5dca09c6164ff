#include "engine/render/ViewItems.hpp"

#include <algorithm>

namespace sc {

namespace {
// Round shapes under these radii on screen (pixels of the view) take coarser segments.
constexpr float kCoarseUnderPx = 6, kFineOverPx = 40;

bool sameBatch(const ViewBatch& b, const ViewItem& it) {
  return b.shape == it.shape && b.lod == it.lod && b.tex == it.tex && b.detail == it.detail &&
         b.mirrored == it.mirrored;
}
}  // namespace

int detailLevel(float onScreenPx) {
  return onScreenPx < kCoarseUnderPx ? 2 : onScreenPx < kFineOverPx ? 1 : 0;
}

void sortItems(std::vector<ViewItem>& opaque, std::vector<ViewItem>& clear) {
  std::sort(opaque.begin(), opaque.end(), [](const ViewItem& a, const ViewItem& b) {
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.lod != b.lod) return a.lod < b.lod;
    if (a.tex != b.tex) return a.tex < b.tex;
    if (a.detail != b.detail) return a.detail < b.detail;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.depth < b.depth;  // front to back inside a batch
  });
  std::sort(clear.begin(), clear.end(),
            [](const ViewItem& a, const ViewItem& b) { return a.depth > b.depth; });
}

size_t collectBatches(const std::vector<ViewItem>& items, std::vector<MeshInstance>& instances,
                      std::vector<ViewBatch>& batches) {
  const size_t start = batches.size();
  for (const ViewItem& it : items) {
    glm::vec3 r(it.radius);
    ViewBatch* b = batches.size() > start ? &batches.back() : nullptr;
    if (b && sameBatch(*b, it)) {
      ++b->count;
      b->lo = glm::min(b->lo, it.centre - r);
      b->hi = glm::max(b->hi, it.centre + r);
    } else {
      batches.push_back({it.shape, it.lod, it.tex, it.detail, it.mirrored, instances.size(), 1, it.centre - r,
                         it.centre + r, 0});
    }
    instances.push_back(it.inst);
  }
  return batches.size() - start;
}

void sliceBatches(const std::vector<InstanceNote>& notes, std::vector<ViewBatch>& batches,
                  std::vector<LightSet>& lights, size_t& opaqueBatches) {
  struct Part {
    int order;     // slice, flat shapes after the rest
    float radius;  // mean of its instances' bounds, scene units
    size_t batch;
    ViewBatch b;
  };
  constexpr int kSlices = static_cast<int>(std::size(kDepthSlices)) + 1;
  auto sliceOf = [](float d) {
    int s = 0;
    while (s < kSlices - 1 && d >= kDepthSlices[s]) ++s;
    return s;
  };
  std::vector<Part> parts;
  for (size_t i = 0; i < opaqueBatches; ++i) {
    const ViewBatch& bt = batches[i];
    const int flat = bt.shape == ShapeKind::Plane ? kSlices : 0;
    size_t from = bt.first;
    const size_t end = bt.first + bt.count;
    while (from < end) {
      const int slice = sliceOf(notes[from].depth);
      size_t to = from;
      float radius = 0;
      for (; to < end && sliceOf(notes[to].depth) == slice; ++to) radius += notes[to].radius;
      ViewBatch part = bt;
      part.first = from;
      part.count = to - from;
      parts.push_back({flat + slice, radius / static_cast<float>(part.count), i, part});
      from = to;
    }
  }
  // Inside a slice the small come first: windows, doors and signs stand in front of the walls
  // they are on, the roads on the ground, which then need not be shaded where those hide them.
  // (Grouped by programme and texture inside steps of size instead, a part of the batches was
  // shaded twice over: docs/PERFORMANCE.md.)
  std::stable_sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) {
    if (x.order != y.order) return x.order < y.order;
    if (x.radius != y.radius) return x.radius < y.radius;
    return x.b.programme < y.b.programme;
  });
  std::vector<ViewBatch> out;
  std::vector<LightSet> outLights;
  for (const Part& p : parts) {
    out.push_back(p.b);
    outLights.push_back(lights[p.batch]);
  }
  const size_t opaque = out.size();
  for (size_t i = opaqueBatches; i < batches.size(); ++i) {
    out.push_back(batches[i]);
    outLights.push_back(lights[i]);
  }
  batches = std::move(out);
  lights = std::move(outLights);
  opaqueBatches = opaque;
}

void dropHidden(const std::vector<InstanceNote>& notes, const std::vector<MeshInstance>& instances,
                std::vector<MeshInstance>& out, std::vector<ViewBatch>& batches,
                std::vector<LightSet>& lights, size_t& opaqueBatches) {
  out.clear();
  size_t keptBatches = 0, keptOpaque = 0;
  for (size_t b = 0; b < batches.size(); ++b) {
    ViewBatch bt = batches[b];
    const size_t first = out.size();
    for (size_t k = bt.first; k < bt.first + bt.count; ++k)
      if (!notes[k].hidden) out.push_back(instances[k]);
    if (out.size() == first) continue;
    bt.first = first;
    bt.count = out.size() - first;
    if (b < opaqueBatches) ++keptOpaque;
    lights[keptBatches] = lights[b];
    batches[keptBatches++] = bt;
  }
  batches.resize(keptBatches);
  lights.resize(keptBatches);
  opaqueBatches = keptOpaque;
}

LightSet lightsFor(const std::vector<ViewLight>& points, glm::vec3 lo, glm::vec3 hi, glm::vec3 camPos) {
  LightSet s;
  int& n = s.count;
  for (const ViewLight& pt : points) {
    if (n == LightSet::kSlots) break;
    if (pt.merged) continue;
    glm::vec3 nearest = glm::clamp(pt.pos, lo, hi);
    if (glm::dot(nearest - pt.pos, nearest - pt.pos) > pt.range * pt.range) continue;
    glm::vec3 rel = pt.pos - camPos;
    const float p[4] = {rel.x, rel.y, rel.z, 1.0f / (pt.range * pt.range)},
                c[4] = {pt.color.r, pt.color.g, pt.color.b, 0};
    std::copy(p, p + 4, s.pos + n * 4);
    std::copy(c, c + 4, s.col + n * 4);
    ++n;
  }
  while (kLightVariants[s.variant] < n) ++s.variant;
  // The slots past the count are never read; they are filled so that they would add nothing.
  for (int k = n; k < kLightVariants[s.variant]; ++k) {
    const float p[4] = {0, 0, 0, 1}, c[4] = {0, 0, 0, 0};
    std::copy(p, p + 4, s.pos + k * 4);
    std::copy(c, c + 4, s.col + k * 4);
  }
  return s;
}

}  // namespace sc
