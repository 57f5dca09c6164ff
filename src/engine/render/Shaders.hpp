#pragma once
// GLSL bodies of the renderer's programs, in the common subset of GLSL 3.30
// and GLSL ES 3.00 (shaderHeader() is put in front of each).

namespace sc::shaders {

/// Point lights that reach one batch of meshes.
inline constexpr int kMaxPointLights = 4;

/// The frame block every programme of the 3D view puts before its body (FrameBlock.hpp).
extern const char* const kFrameBlock;
/// Lit, textured, instanced meshes with fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth of the merged still meshes, drawn before their colour.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// The night sky's gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The 3D view drawn off screen, scaled up over the window.
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
/// Unlit world quads: lines, light glows, stars and the moon.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
/// The UI canvas: images, plain rounded rectangles and text, in one programme.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace sc::shaders
