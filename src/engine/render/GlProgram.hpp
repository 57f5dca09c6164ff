#pragma once
// A linked GLSL program. Sources are written once for OpenGL 3.3 core and
// OpenGL ES 3.0: only the version header differs.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace sc {

/// The header that starts every shader: "#version 330 core" or "#version 300 es" with precisions.
std::string shaderHeader(bool gles);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` naming `name`, the stage and the compiler's log.
  /// `defines` go after the version header (e.g. "#define CUTOUT\n").
  bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles,
             std::string& error, std::string_view defines = {});
  GLuint id() const { return id_; }
  void use() const { glUseProgram(id_); }
  /// Location of uniform `name` (-1 when unused).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace sc
