#pragma once
// What every programme of the 3D view shares in a frame (the camera, the moon,
// the ambient light, the fog), in one uniform buffer written once per frame
// and bound for all of them, instead of uniforms set again in each programme.

#include <epoxy/gl.h>

namespace sc {

/// Binding point of the frame block (GlProgram binds its block there when it links).
inline constexpr GLuint kFrameBinding = 0;

/// The frame block's values, laid out as the shaders' `Frame` block (std140: vec4s and mat4s).
struct FrameValues {
  float viewProj[16];
  float invViewProj[16];
  float cameraPos[4];      // xyz
  float lightDir[4];       // xyz: the direction the moonlight travels
  float lightColor[4];     // rgb
  float skyAmbient[4];     // rgb
  float groundAmbient[4];  // rgb
  float fogColor[4];       // rgb: the horizon
  float zenith[4];         // rgb
  float fog[4];            // x: fog density per unit, for exp2
};

class FrameBlock {
 public:
  FrameBlock();
  ~FrameBlock();
  FrameBlock(const FrameBlock&) = delete;
  FrameBlock& operator=(const FrameBlock&) = delete;
  /// Writes `values` (fresh storage, so that draws queued on the last ones need not finish) and
  /// binds the buffer at kFrameBinding.
  void set(const FrameValues& values);

 private:
  GLuint buffer_ = 0;
};

}  // namespace sc
