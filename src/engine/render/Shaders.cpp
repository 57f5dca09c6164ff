/*
 * Holds the GLSL text for the 3D meshes, the sky, unlit geometry, the copy of the scaled view to
 * the window, and the UI. The strings carry no #version line, no default float precision and no
 * values for BAKED, DETAIL, UNTEXTURED, CUTOUT or POINT_LIGHTS, so the code that compiles them has
 * to put these in front. Stages join by the names of their outputs and inputs, and one UI vertex
 * stage serves three fragment stages. The mesh and depth vertex stages compute gl_Position with
 * the same expressions and mark it invariant, so both passes give equal depths; change them
 * together.
 */
#include "engine/render/Shaders.hpp"

namespace sc::shaders {

// Ambient and moonlight are worked out per vertex (faces are flat, so this is
// exact for boxes), and so is the still lights' light on merged still meshes
// (BAKED: it comes with their vertices); moving point lights and fog per
// pixel. Positions reach the fragment stage relative to the camera.
const char* const kMeshVertex = R"(
#ifdef BAKED
// Merged still meshes: already in the world, with the still lights' light per vertex.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aDetailUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aBaked;  // rgb: light of the still point lights; w: 1 lit, 0 emissive
#else
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUv;      // offset x, offset y, repeat, emissive
layout(location = 12) in vec4 iDetail;  // offset x, offset y, repeat, unused
#endif
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // direction the moonlight travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
invariant gl_Position;
out vec3 vRel;
out vec3 vLight;
out vec2 vUv;
out vec4 vColor;
#if POINT_LIGHTS > 0
out vec3 vNormal;
#endif
#ifdef DETAIL
out vec2 vDetailUv;
#endif
void main() {
#ifdef BAKED
  vec4 world = vec4(aPos, 1.0);
  vec3 n = normalize(aNormal);
  float lit = aBaked.w;
  vec3 baked = aBaked.rgb;
  vUv = aUv;
#ifdef DETAIL
  vDetailUv = aDetailUv;
#endif
  vColor = aColor;
#else
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float lit = 1.0 - iUv.w;
  vec3 baked = vec3(0.0);
  vUv = aUv * iUv.z + iUv.xy;
#ifdef DETAIL
  vDetailUv = aUv * iDetail.z + iDetail.xy;
#endif
  vColor = iColor;
#endif
  vRel = world.xyz - uCameraPos;
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, -uLightDir), 0.0) + baked;
  vLight = mix(vec3(1.0), light, lit);
#if POINT_LIGHTS > 0
  vNormal = n * lit;  // emissive surfaces take no point light
#endif
  gl_Position = uViewProj * world;
}
)";

// Depth only, ahead of the colour pass: each pixel is then shaded once.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
#ifndef BAKED
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
#endif
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
#ifdef BAKED
  vec4 world = vec4(aPos, 1.0);  // merged meshes are in the world already
#else
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// Has no discard, so a surface drawn through it fills the depth buffer over its whole area.
// Anything with CUTOUT holes would hide what lies behind them.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// A point light fades as (1 - d²/range²)²: at half its range 0.75² = 0.56 is left, and at the
// range exactly 0, so it ends without a visible edge. A quarter of the light ignores direction,
// which keeps faces turned away from going black. Emissive surfaces arrive with a zero normal, so
// both parts of `facing` vanish. The 1e-6 floor avoids dividing by zero when a light sits on the
// pixel. Fog halves the surface's share every 1 / uFogDensity units: at 0.01, half is left after
// 100 units.
const char* const kMeshFragment = R"(
in vec3 vRel;
in vec3 vLight;
in vec2 vUv;
in vec4 vColor;
#if POINT_LIGHTS > 0
in vec3 vNormal;
uniform vec4 uPointPos[POINT_LIGHTS];    // position from the camera, 1 / range squared
uniform vec4 uPointColor[POINT_LIGHTS];  // rgb times intensity
uniform int uPointCount;                 // slots in use, 1 to POINT_LIGHTS
#endif
#ifdef DETAIL
in vec2 vDetailUv;
uniform sampler2D uDetail;
#endif
uniform sampler2D uTex;
uniform vec3 uFogColor;
uniform float uFogDensity;  // per unit, for exp2
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
  vec4 base = vColor;  // a plain colour: sampling the white texture would only cost time
#else
  vec4 base = texture(uTex, vUv) * vColor;
#endif
#ifdef DETAIL
  base.rgb *= texture(uDetail, vDetailUv).rgb;
#endif
#ifdef CUTOUT
  if (base.a < 0.01) discard;
#endif
  vec3 light = vLight;
#if POINT_LIGHTS > 0
  float lit = dot(vNormal, vNormal);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPos[i].xyz - vRel;
    float d2 = dot(toLight, toLight);
    float fall = max(1.0 - d2 * uPointPos[i].w, 0.0);
    float facing = max(dot(vNormal, toLight) * inversesqrt(max(d2, 1e-6)), 0.0) * 0.75 + 0.25 * lit;
    light += uPointColor[i].rgb * (fall * fall * facing);
  }
#endif
  float fog = exp2(-uFogDensity * length(vRel));
  fragColor = vec4(mix(uFogColor, base.rgb * light, fog), base.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3),
// which cover the screen without a diagonal seam. Subtracting the near point from the far one
// cancels the camera's position and leaves a view direction, which the fragment stage normalises.
// The depth comes out as 1, so with the depth test on it must be less-or-equal for the sky to pass
// where the buffer was cleared to 1.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  // One triangle over the whole screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient only; stars and the moon are drawn as small quads.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float y = max(vRay.y * inversesqrt(dot(vRay, vRay)), 0.0);
  fragColor = vec4(mix(uHorizon, uZenith, y * (2.0 - y)), 1.0);
}
)";

// The off-screen 3D view drawn over the whole window: a strip of four corners.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
  vUv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever blending left in the off-screen picture's alpha cannot make
// the window see-through.
const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// Takes positions already in the world, as there is no model matrix. Fog here is base e, while
// kMeshFragment uses base 2, so an equal fade needs a density ln 2 (0.693) times the mesh one:
// 0.01 there matches 0.00693 here. It is worked out per vertex and interpolated, so it is
// approximate across long pieces.
const char* const kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFog = clamp(exp(-uFogDensity * length(aPos - uCameraPos)), 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog both tints the colour and thins the alpha, so a distant quad fades away instead of leaving a
// fog-coloured patch: with vFog 0.5, alpha 0.8 becomes 0.4. A density of 0 gives vFog 1 and
// changes nothing.
const char* const kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTex;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a * vFog);
}
)";

// Maps pixels to clip space: on a 1280x720 screen, (640, 180) becomes (0, -0.5). Every quad gets
// the same depth, so the order of drawing has to decide what covers what.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;     // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // position in the rect from its centre, half size (pixels)
layout(location = 4) in vec2 aExtra;   // corner radius (pixels), unused
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vExtra;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vExtra = aExtra;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// `d` is the signed distance in pixels to the rounded rectangle's edge, negative inside, and the
// clamp turns it into one pixel of smoothing centred on the edge. With half size (50, 20) and
// radius 8, the point (48, 18) gives q = (6, 6) and d = 8.49 - 8 = 0.49, so about 0.01 of it is
// covered; (50, 0) gives d = 0 and half coverage. Radius 0 leaves square corners.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  float r = vExtra.x;
  vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  c.a *= clamp(0.5 - d, 0.0, 1.0);
  fragColor = c;
}
)";

const char* const kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
out vec4 fragColor;
void main() {
  float r = vExtra.x;
  vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  float a = clamp(0.5 - d, 0.0, 1.0);
  // A ring (the focus outline) keeps only the band that wide inside the edge.
  if (vExtra.y > 0.0) a *= clamp(0.5 + d + vExtra.y, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The font texture's red channel is the glyph's coverage and scales the alpha, while the colour
// comes from the vertices alone. vShape and vExtra are declared to match kUiVertex but not read,
// so corner radii have no effect on text.
const char* const kUiTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
}
)";

}  // namespace sc::shaders
