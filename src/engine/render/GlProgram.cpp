/*
 * Builds a GLSL program from two stage bodies and readies it for drawing. build() puts the version
 * header and the defines before both bodies, compiles and links them, then looks up the uniform
 * places and sets the texture units and the frame block's binding. These calls need a current GL
 * context, as does the destructor. A failed build() leaves the previous program and its places in
 * use.
 */
#include "engine/render/GlProgram.hpp"

#include <iterator>
#include <vector>

#include "engine/render/FrameBlock.hpp"

namespace sc {

// The result must stay at the very start of a source, since GLSL accepts only blanks and comments
// before #version.
std::string shaderHeader(bool gles) {
  if (gles)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
  return "#version 330 core\n";
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

namespace {

// Returns 0 on failure, with the compiler's messages in `log` and the shader object already
// deleted.
GLuint compile(GLenum stage, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so that an empty log still reads as a terminated string.
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    log = buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GlProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool gles, std::string& error, std::string_view defines) {
  std::string head = shaderHeader(gles) + std::string(defines);
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, head + std::string(vertexBody), log);
  if (!vs) {
    error = "shader '" + std::string(name) + "', vertex stage: " + log;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, head + std::string(fragmentBody), log);
  if (!fs) {
    glDeleteShader(vs);
    error = "shader '" + std::string(name) + "', fragment stage: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the stages are freed now: the linked programme keeps its own copy of them.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, buf.data());
    error = "shader '" + std::string(name) + "', link: " + buf.data();
    glDeleteProgram(p);
    return false;
  }
  // The old program goes only now that its replacement has linked.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  static const char* const kNames[] = {"uPointPos", "uPointColor", "uPointCount", "uFogDensity", "uScreen"};
  // This checks the number of names only; their order must be kept equal to Uniform's by hand.
  static_assert(std::size(kNames) == static_cast<size_t>(Uniform::kCount));
  for (size_t u = 0; u < places_.size(); ++u) places_[u] = glGetUniformLocation(p, kNames[u]);
  // glUniform1i writes to the program in use, so this one must be current while the units are set.
  glUseProgram(p);
  const struct {
    const char* name;
    GLint unit;
  } samplers[] = {{"uTex", 0}, {"uDetail", 1}, {"uFont", 1}};
  for (const auto& s : samplers)
    if (GLint at = glGetUniformLocation(p, s.name); at >= 0) glUniform1i(at, s.unit);
  if (GLuint block = glGetUniformBlockIndex(p, "Frame"); block != GL_INVALID_INDEX)
    glUniformBlockBinding(p, block, kFrameBinding);
  glUseProgram(0);
  return true;
}

}  // namespace sc
