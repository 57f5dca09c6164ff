#pragma once
// A linked GLSL program. Sources are written once for OpenGL 3.3 core and
// OpenGL ES 3.0: only the version header differs. The places of its uniforms
// are looked up once, when it links; its textures' units are set then too.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sc {

/// The header that starts every shader: "#version 330 core" or "#version 300 es" with precisions.
std::string shaderHeader(bool gles);

/// The uniforms the renderer's programmes set while drawing (the frame's own values are in the
/// frame block, FrameBlock.hpp).
enum class Uniform : uint8_t { PointPos, PointColor, PointCount, FogDensity, Screen, kCount };

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` naming `name`, the stage and the compiler's log.
  /// `defines` go after the version header (e.g. "#define CUTOUT\n"). The samplers uTex, uDetail
  /// and uFont take texture units 0, 1 and 1, and the frame block, when it is used, binding 0.
  bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles,
             std::string& error, std::string_view defines = {});
  GLuint id() const { return id_; }
  void use() const { glUseProgram(id_); }
  /// Place of uniform `u` (-1 when this programme has none).
  GLint at(Uniform u) const { return places_[static_cast<size_t>(u)]; }

 private:
  GLuint id_ = 0;
  std::array<GLint, static_cast<size_t>(Uniform::kCount)> places_{};
};

}  // namespace sc
