/*
 * Counts fragment shader invocations and passed samples for the render passes and writes one text
 * line per frame. begin() opens a pair of queries and files them in the current slot. frame()
 * closes the frame, steps round a ring of kDelay slots and has write() read the oldest one, so
 * results are asked for late and the frame just drawn is not waited for. While file_ is null,
 * begin(), end() and frame() do nothing.
 */
#include "engine/render/GlPassCounters.hpp"

#include <cstdlib>

namespace sc {

namespace {

// Indexed by Pass when a line is written, so the order must follow that enum.
const char* const kNames[GlPassCounters::kPasses] = {
    "prime", "merged-depth", "merged", "opaque", "sky", "stars", "clear", "lines", "glows", "overlay", "present",
                                                     "ui"};

}  // namespace

GlPassCounters::GlPassCounters() {
  const char* path = std::getenv("SANTA_PASS_STATS");
  // file_ stays null, which turns the counting off, when the variable is unset or empty or the
  // extension is missing.
  if (!path || !*path || !epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return;
  file_ = std::fopen(path, "w");
}

GlPassCounters::~GlPassCounters() {
  if (!file_) return;
  std::fclose(file_);
  for (Slot& s : slots_)
    for (const Span& sp : s.spans) {
      glDeleteQueries(1, &sp.invocations);
      glDeleteQueries(1, &sp.samples);
    }
}

GLuint GlPassCounters::query() {
  // A fresh query object each time: Mesa 22.3's llvmpipe gave a reused one the results of others.
  GLuint q = 0;
  glGenQueries(1, &q);
  return q;
}

void GlPassCounters::begin(Pass pass) {
  if (!file_) return;
  // GL allows one active query per target, so a pass still open is closed before the next starts.
  end();
  Span sp{pass, query(), query()};
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, sp.invocations);
  glBeginQuery(GL_SAMPLES_PASSED, sp.samples);
  slots_[static_cast<size_t>(slot_)].spans.push_back(sp);
  counting_ = true;
}

void GlPassCounters::end() {
  if (!file_ || !counting_) return;
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_SAMPLES_PASSED);
  counting_ = false;
}

void GlPassCounters::frame(const std::string& scene, int width, int height) {
  if (!file_) return;
  end();
  Slot& s = slots_[static_cast<size_t>(slot_)];
  s.scene = scene.empty() ? "-" : scene;
  s.width = width;
  s.height = height;
  ++frames_;
  slot_ = (slot_ + 1) % kDelay;
  // The next slot holds the frame two frames back: its results are in by now.
  Slot& old = slots_[static_cast<size_t>(slot_)];
  // Until kDelay frames have ended, the slot moved to has not been filled yet.
  if (frames_ >= kDelay) write(old);
  for (const Span& sp : old.spans) {
    glDeleteQueries(1, &sp.invocations);
    glDeleteQueries(1, &sp.samples);
  }
  old.spans.clear();
}

void GlPassCounters::write(Slot& s) {
  GLuint64 invocations[kPasses] = {}, samples[kPasses] = {};
  bool used[kPasses] = {};
  for (const Span& sp : s.spans) {
    GLuint64 v = 0;
    glGetQueryObjectui64v(sp.invocations, GL_QUERY_RESULT, &v);
    // A pass begun several times in one frame has several spans, which add up here.
    invocations[sp.pass] += v;
    glGetQueryObjectui64v(sp.samples, GL_QUERY_RESULT, &v);
    samples[sp.pass] += v;
    used[sp.pass] = true;
  }
  std::fprintf(file_, "passes %s %d %d", s.scene.c_str(), s.width, s.height);
  for (int p = 0; p < kPasses; ++p)
    if (used[p])
      std::fprintf(file_, " %s:%llu:%llu", kNames[p], static_cast<unsigned long long>(invocations[p]),
                   static_cast<unsigned long long>(samples[p]));
  std::fputc('\n', file_);
}

}  // namespace sc
