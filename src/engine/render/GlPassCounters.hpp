#pragma once
// The GL's own counts of what each pass of a frame cost, for the benchmarks:
// when the environment names a file in SANTA_PASS_STATS and the GL has
// pipeline statistics queries (desktop GL; not GL ES), every frame writes one
// line there with, per pass, the fragment-shader invocations and the samples
// that passed the depth test:
//
//   passes SCENE WIDTH HEIGHT NAME:INVOCATIONS:SAMPLES ...
//
// Each frame's queries are read two frames later, so that reading them does not
// wait for the GL to finish the frame.

#include <epoxy/gl.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace sc {

class GlPassCounters {
 public:
  /// The passes counted, in the order they are written.
  enum Pass { Prime, MergedDepth, Merged, Opaque, Sky, Stars, Clear, Lines, Glows, Overlay, Present, Ui, kPasses };

  GlPassCounters();
  ~GlPassCounters();
  GlPassCounters(const GlPassCounters&) = delete;
  GlPassCounters& operator=(const GlPassCounters&) = delete;

  bool enabled() const { return file_ != nullptr; }
  /// Counts from now on into `pass` (the pass counted so far ends).
  void begin(Pass pass);
  /// Ends the pass being counted.
  void end();
  /// Ends the frame of `scene` in a window of `width` x `height` pixels, and writes
  /// the line of the frame two frames back.
  void frame(const std::string& scene, int width, int height);

 private:
  static constexpr int kDelay = 3;  // this frame and the two before it
  // A stretch of one pass; a pass may be entered more than once in a frame.
  struct Span {
    Pass pass;
    GLuint invocations, samples;
  };
  struct Slot {
    std::vector<Span> spans;
    std::string scene;
    int width = 0, height = 0;
  };
  std::FILE* file_ = nullptr;
  std::array<Slot, kDelay> slots_{};
  int slot_ = 0;
  int frames_ = 0;
  bool counting_ = false;
  GLuint query();
  void write(Slot& s);
};

}  // namespace sc
