#pragma once
// What the big opaque boxes in front hide, worked out on the CPU before
// anything is drawn: the camera's picture is cut into a coarse grid of cells,
// and each box face that covers a whole cell stores there how far at most the
// face is (in the depth the GL compares). A mesh whose bounds lie behind that
// in every cell they touch is hidden and need not be drawn; a cell no box
// covers is where the sky may show.
// Everything here errs on the side of drawing: a cell counts as covered only
// when a face covers all of it, with a margin of half a pixel, and its depth
// is the face's farthest over the cell.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sc {

class OcclusionGrid {
 public:
  /// Starts a frame of the view `viewProj` drawn at `width` x `height` pixels, every cell uncovered.
  void reset(const glm::mat4& viewProj, int width, int height);
  /// Adds the faces of the unit box (-0.5..0.5 on each axis) through `model` that face the
  /// camera at `camPos` (world units): an opaque box that is drawn this frame.
  void addBox(const glm::mat4& model, glm::vec3 camPos);
  /// Whether the unit box through `model` (any unit shape: they fit in it) is hidden in every
  /// cell it touches; what crosses the near plane never is.
  bool hides(const glm::mat4& model) const;
  /// Whether the world box [lo, hi] is hidden in every cell it touches.
  bool hidesBox(glm::vec3 lo, glm::vec3 hi) const;

  int columns() const { return cols_; }
  int rows() const { return rows_; }
  /// The view's size in pixels; cell (x, y) spans pixels x*kCellPixels.. of it, the last ones
  /// reaching past its edges.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Whether cell (x, y) is covered by some box (row 0 at the bottom of the picture).
  bool covered(int x, int y) const;
  /// Cells covered so far (tests, counters).
  int coveredCells() const;

  /// A cell's side in pixels: a multiple of the 4 x 4 blocks a software GL shades in, so that
  /// quads made of cells share no block.
  static constexpr int kCellPixels = 16;

 private:
  struct Corner {
    glm::vec2 cell;  // position in cells, x right, y up
    float depth;     // the view's depth, -1 at the near plane and 1 at the far one
    bool inFront;    // in front of the near plane
  };
  Corner project(glm::vec3 p) const;
  void addFace(const Corner (&q)[4]);
  bool hidden(const Corner* c, int n) const;

  glm::mat4 viewProj_{1};
  int cols_ = 0, rows_ = 0, width_ = 1, height_ = 1;
  static constexpr float kCellsPerPixel = 1.0f / kCellPixels;
  // Per cell, the depth the boxes that cover it reach at most (beyond 1: none covers it).
  std::vector<float> cover_;
};

}  // namespace sc
