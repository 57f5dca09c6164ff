// The floor the game's frame times are set against: the least a program on this
// GL stack pays for a picture of the same size. One case per run:
//   clear              clear and swap
//   quad               one full-screen textured quad
//   boxes N [L]        N lit boxes with depth, one draw call each, L per-pixel point lights
//   instanced N        N lit boxes in one instanced draw call
// Prints "floor CASE median-ms p95-ms frames peak-rss-kb" after FRAMES frames (the
// first 30 not counted). Usage: render-floor [--gles] [--frames F] CASE [N [L]]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// kMaxLights must equal the size of the two uniform arrays in kBoxFragment, since main uploads
// that many entries.
constexpr int kWidth = 1280, kHeight = 720, kWarmUp = 30, kMaxLights = 32;

// The shading of a lit box: ambient and moonlight per vertex, point lights and fog per pixel,
// the same work per pixel as a plain mesh of the game.
const char* kBoxVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iPlace;  // centre, size
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec4 uPlace;
uniform vec4 uColor;
uniform int uInstanced;
out vec3 vRel;
out vec3 vNormal;
out vec3 vLight;
out vec4 vColor;
void main() {
  vec4 place = uInstanced != 0 ? iPlace : uPlace;
  vec3 world = place.xyz + aPos * vec3(place.w, place.w * 1.6, place.w);
  vRel = world - uCamera;
  vNormal = aNormal;
  vLight = mix(vec3(0.12, 0.12, 0.17), vec3(0.24, 0.27, 0.38), aNormal.y * 0.5 + 0.5) +
           vec3(0.42, 0.47, 0.62) * max(dot(aNormal, normalize(vec3(0.45, 0.55, 0.7))), 0.0);
  vColor = uInstanced != 0 ? iColor : uColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The w of a light position is one over its range squared, so light falls off as (1 - d²/range²)²
// and is zero beyond the range: with range 18, a point 9 away gets 0.75² = 0.5625. Faces turned
// away still get a quarter of that. Fog halves a surface's own colour about every 69 units, and
// its colour equals the clear colour in main, so distant boxes fade into the background; change
// the two together.
const char* kBoxFragment = R"(
in vec3 vRel;
in vec3 vNormal;
in vec3 vLight;
in vec4 vColor;
uniform int uLights;
uniform vec4 uPointPos[32];
uniform vec4 uPointColor[32];
out vec4 fragColor;
void main() {
  vec3 light = vLight;
  for (int i = 0; i < uLights; ++i) {
    vec3 toLight = uPointPos[i].xyz - vRel;
    float d2 = dot(toLight, toLight);
    float fall = max(1.0 - d2 * uPointPos[i].w, 0.0);
    light += uPointColor[i].rgb * fall * fall * max(dot(vNormal, toLight) * inversesqrt(max(d2, 1e-6)), 0.25);
  }
  float fog = exp2(-0.0144 * length(vRel));
  fragColor = vec4(mix(vec3(0.08, 0.11, 0.22), vColor.rgb * light, fog), 1.0);
}
)";

// Needs no vertex buffer: vertex numbers 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1),
// which as a triangle strip cover the whole screen.
const char* kQuadVertex = R"(
out vec2 vUv;
void main() {
  vUv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coordinates run to 3, so the texture repeats three times each way, relying on GL's default
// repeat wrapping. uTex is never set and so reads texture unit 0.
const char* kQuadFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv * 3.0).rgb, 1.0); }
)";

// Must have its final value before the first call to compile, which picks the shader header by it.
bool gles = false;

GLuint compile(GLenum stage, const char* body) {
  std::string src =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  src += body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "render-floor: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

// Attribute locations are fixed by the layout qualifiers in the vertex shader, so none are bound
// before linking.
GLuint program(const char* vertex, const char* fragment) {
  GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, vertex));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
  glLinkProgram(p);
  return p;
}

// Reads the peak resident size that the Linux kernel keeps for the process. The offset 6 skips
// "VmHWM:", and atol skips the blanks and stops at the unit. Returns 0 if the file or the line is
// not there.
long peakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A unit box (-0.5..0.5, resting on y = 0): position and normal per vertex, 36 vertices.
std::vector<float> boxVertices() {
  std::vector<float> v;
  // Each row names the face's normal axis, then the two axes in its plane, in cyclic order, so
  // that the corners run counter-clockwise seen from the positive side.
  const int axes[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  for (auto& a : axes)
    for (float side : {-1.0f, 1.0f}) {
      float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k = 0; k < 6; ++k) {
        // The opposite face takes the corners backwards to stay counter-clockwise from outside;
        // otherwise GL_CULL_FACE would drop it.
        int c = side > 0 ? order[k] : order[5 - k];
        float p[3], n[3] = {0, 0, 0};
        p[a[0]] = side * 0.5f;
        p[a[1]] = corners[c][0] * 0.5f;
        p[a[2]] = corners[c][1] * 0.5f;
        n[a[0]] = side;
        // Index 1 is y whichever face is being built, so this lifts the whole box from -0.5..0.5
        // to 0..1.
        p[1] += 0.5f;
        v.insert(v.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
      }
    }
  return v;
}

// The view matrix of a camera at eye height looking down a street, turning slowly.
void viewProj(float t, float* out, float* eye) {
  float yaw = 0.3f * std::sin(t * 0.4f);
  float ex = 0, ey = 3.5f, ez = -6;
  float fx = std::sin(yaw), fz = std::cos(yaw), fy = -0.12f;
  float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
  fx /= fl, fy /= fl, fz /= fl;
  // right = forward x up, up' = right x forward
  float rx = fz, rz = -fx, rl = std::sqrt(rx * rx + rz * rz);
  rx /= rl, rz /= rl;
  float ux = -rz * fy, uy = rz * fx - rx * fz, uz = rx * fy;
  float f = 1.0f / std::tan(60.0f * 3.14159265f / 360.0f), aspect = float(kWidth) / kHeight, n = 0.3f,
        fr = 600;
  float view[16] = {rx, ux, -fx, 0, 0, uy, -fy, 0, rz, uz, -fz, 0, 0, 0, 0, 1};
  view[12] = -(rx * ex + rz * ez);
  view[13] = -(ux * ex + uy * ey + uz * ez);
  view[14] = (fx * ex + fy * ey + fz * ez);
  float proj[16] = {
      f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fr + n) / (n - fr), -1, 0, 0, 2 * fr * n / (n - fr), 0};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += proj[k * 4 + r] * view[c * 4 + k];
      out[c * 4 + r] = s;
    }
  eye[0] = ex, eye[1] = ey, eye[2] = ez;
}

// Where box i stands and its colour: along both sides of a street and behind, as far as the fog reaches.
struct BoxPlace {
  float x, z, size, red, green;
};
BoxPlace boxAt(int i) {
  int row = i / 2, side = i % 2 ? 1 : -1;
  float lane = static_cast<float>((row % 5) * 9 + 7);
  return {side * lane, static_cast<float>(row / 5) * 6.0f, 4.0f + static_cast<float>((i * 7) % 5),
          0.5f + 0.1f * (i % 4), 0.35f + 0.05f * (i % 7)};
}

// The full-screen quad's programme and its 256x256 picture.
GLuint setUpQuad(GLuint& tex) {
  GLuint prog = program(kQuadVertex, kQuadFragment);
  std::vector<unsigned char> pixels(256 * 256 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37) ^ (i >> 9));
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return prog;
}

// A new array buffer holding `data`, left bound (the floor program never frees its few buffers).
void bindBuffer(const std::vector<float>& data) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
}

// The lit boxes' programme, the box and its `count` placements, and `lights` point lights.
GLuint setUpBoxes(int count, int lights, bool instanced) {
  GLuint prog = program(kBoxVertex, kBoxFragment);
  std::vector<float> box = boxVertices();
  bindBuffer(box);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  std::vector<float> inst;
  for (int i = 0; i < count; ++i) {
    BoxPlace b = boxAt(i);
    inst.insert(inst.end(), {b.x, 0, b.z, b.size, b.red, b.green, 0.3f, 1});
  }
  bindBuffer(inst);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
  glVertexAttribDivisor(3, 1);
  glUseProgram(prog);
  glUniform1i(glGetUniformLocation(prog, "uInstanced"), instanced);
  glUniform1i(glGetUniformLocation(prog, "uLights"), lights);
  std::vector<float> pos, col;
  for (int k = 0; k < kMaxLights; ++k) {
    pos.insert(pos.end(),
               {(k % 2 ? 5.0f : -5.0f), 4, 6.0f + 9.0f * static_cast<float>(k / 2), 1.0f / (18 * 18)});
    col.insert(col.end(), {1.0f, 0.8f, 0.5f, 0});
  }
  glUniform4fv(glGetUniformLocation(prog, "uPointPos"), kMaxLights, pos.data());
  glUniform4fv(glGetUniformLocation(prog, "uPointColor"), kMaxLights, col.data());
  return prog;
}

// One frame of the boxes seen from the camera's place at frame `f`, and the ground under them.
void drawBoxes(GLuint prog, int f, int count, bool instanced) {
  GLint place = glGetUniformLocation(prog, "uPlace"), color = glGetUniformLocation(prog, "uColor");
  float m[16], eye[3];
  viewProj(static_cast<float>(f) / 60.0f, m, eye);
  glUseProgram(prog);
  glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, m);
  glUniform3fv(glGetUniformLocation(prog, "uCamera"), 1, eye);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  if (instanced) {
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, count);
  } else {
    for (int i = 0; i < count; ++i) {
      BoxPlace b = boxAt(i);
      glUniform4f(place, b.x, 0, b.z, b.size);
      glUniform4f(color, b.red, b.green, 0.3f, 1);
      glDrawArrays(GL_TRIANGLES, 0, 36);
    }
  }
  // The ground: one flat box under everything.
  glUniform4f(place, 0, -1, 200, 400);
  glUniform4f(color, 0.3f, 0.3f, 0.35f, 1);
  glUniform1i(glGetUniformLocation(prog, "uInstanced"), 0);
  glDrawArrays(GL_TRIANGLES, 0, 36);
  glUniform1i(glGetUniformLocation(prog, "uInstanced"), instanced);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 330, argi = 1;
  for (; argi < argc && argv[argi][0] == '-'; ++argi) {
    if (!std::strcmp(argv[argi], "--gles"))
      gles = true;
    else if (!std::strcmp(argv[argi], "--frames") && argi + 1 < argc)
      frames = std::atoi(argv[++argi]) + kWarmUp;
  }
  if (argi >= argc) {
    std::fprintf(stderr, "usage: render-floor [--gles] [--frames F] clear|quad|boxes N [L]|instanced N\n");
    return 2;
  }
  std::string mode = argv[argi];
  int count = argi + 1 < argc ? std::atoi(argv[argi + 1]) : 500;
  int lights = argi + 2 < argc ? std::min(kMaxLights, std::atoi(argv[argi + 2])) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "render-floor: %s\n", SDL_GetError()), 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("render-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return std::fprintf(stderr, "render-floor: %s\n", SDL_GetError()), 1;
  SDL_GL_SetSwapInterval(0);

  GLuint vao = 0, tex = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  GLuint prog = 0;
  const bool instanced = mode == "instanced";
  if (mode == "quad") {
    prog = setUpQuad(tex);
  } else if (mode == "boxes" || instanced) {
    prog = setUpBoxes(count, lights, instanced);
    count = std::max(count, 1);
  } else if (mode != "clear") {
    std::fprintf(stderr, "render-floor: unknown case '%s'\n", mode.c_str());
    return 2;
  }

  std::vector<double> ms;
  auto last = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.08f, 0.11f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (mode == "quad") {
      glUseProgram(prog);
      glBindTexture(GL_TEXTURE_2D, tex);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    } else if (prog) {
      drawBoxes(prog, f, count, instanced);
    }
    SDL_GL_SwapWindow(window);
    auto now = std::chrono::steady_clock::now();
    if (f >= kWarmUp) ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  std::sort(ms.begin(), ms.end());
  double median = ms.empty() ? 0 : ms[ms.size() / 2], p95 = ms.empty() ? 0 : ms[ms.size() * 95 / 100];
  std::string name = mode;
  if (mode == "boxes" || mode == "instanced") name += "-" + std::to_string(count);
  if (lights) name += "-" + std::to_string(lights) + "lights";
  std::printf("floor %s %.3f %.3f %zu %ld\n", name.c_str(), median, p95, ms.size(), peakRssKb());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
