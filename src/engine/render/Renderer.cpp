#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/TextureCache.hpp"
#include "engine/render/WorldPass.hpp"
#include "platform/Services.hpp"

namespace sc {

namespace {

// Renderers that shade on the CPU, where the pixel count sets the frame time.
bool shadesOnCpu() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!r) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR"})
    if (std::strstr(r, name)) return true;
  return false;
}

}  // namespace

std::vector<std::string> generatorsNamedIn(const std::string& sceneDir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A plain scan for "generator": "NAME": this runs before the first frame,
  // and a regular expression over the scene files cost tens of milliseconds.
  const std::string key = "\"generator\"";
  for (auto& entry : std::filesystem::directory_iterator(sceneDir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + key.size())) {
      size_t i = s.find_first_not_of(" \t\r\n", at + key.size());
      if (i == std::string::npos || s[i] != ':') continue;
      i = s.find_first_not_of(" \t\r\n", i + 1);
      if (i == std::string::npos || s[i] != '"') continue;
      size_t end = s.find('"', i + 1);
      if (end == std::string::npos) break;
      std::string name = s.substr(i + 1, end - i - 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
  }
  return names;
}

Renderer::Renderer(Runtime& runtime, bool gles)
    : runtime_(runtime), textures_(std::make_unique<TextureCache>()) {
  // Draw the pictures the scenes name ahead, on the worker, while the start-up scene shows.
  textures_->prepare(generatorsNamedIn(runtime_.sceneDir()));
  world_ = std::make_unique<WorldPass>(*textures_, gles);
  ui_ = std::make_unique<UiPass>(*textures_, gles);
  if (counters_.enabled()) world_->countInto(&counters_);
  // SANTA_RENDER_SCALE fixes the share of the window the 3D view is drawn at (0.5 to 1).
  if (const char* fixed = std::getenv("SANTA_RENDER_SCALE"); fixed && *fixed) {
    world_->setScale(std::clamp(static_cast<float>(std::atof(fixed)), ViewScale::kMin, ViewScale::kMax));
    fixedScale_ = true;
  } else {
    dynamic_ = shadesOnCpu();
  }
  // Merging the still town moves vertex work onto the CPU's main thread, which on a GL that
  // shades on the CPU costs as much as the per-pixel lights it saves (docs/PERFORMANCE.md).
  // SANTA_MERGE_STILL=1 or 0 chooses.
  const char* merge = std::getenv("SANTA_MERGE_STILL");
  world_->setMergeStill(merge && *merge ? std::strcmp(merge, "0") != 0 : !shadesOnCpu());
  // SANTA_OCCLUSION=0 draws what the boxes in front hide too (for comparisons).
  const char* occlusion = std::getenv("SANTA_OCCLUSION");
  world_->setOcclusion(!(occlusion && std::strcmp(occlusion, "0") == 0));
  if (Scene* s = runtime_.scene()) sceneLoaded(*s);
}

Renderer::~Renderer() = default;

void Renderer::sceneLoaded(Scene& scene) {
  index_.sync(&scene);
  animator_.attach(&scene);
  // The scene's own pictures first.
  std::vector<std::string> wanted;
  for (auto& a : scene.assets())
    if (auto* t = dynamic_cast<const Texture*>(a.get())) wanted.push_back(t->generator);
  // Pictures only other scenes use give their memory back (the menu's are made again when it
  // loads again); then the scene's own come first.
  if (frames_ > 0) textures_->keepOnly(wanted);
  textures_->prepare(wanted);
  // Past the start-up scene, loading a scene makes its pictures: the frames that first show
  // them would otherwise, as the worker may not have come to them.
  if (frames_ > 0)
    for (const auto& name : wanted) textures_->get(name);
}

void Renderer::sceneUnloading(Scene&) {
  index_.sync(nullptr);
  animator_.attach(nullptr);
  layout_ = UiLayout{};
  overlay_.focused = nullptr;
}

void Renderer::setSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

void Renderer::adjustScale() {
  auto now = std::chrono::steady_clock::now();
  bool first = lastFrame_ == std::chrono::steady_clock::time_point{};
  double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
  lastFrame_ = now;
  if (workedMs_ >= 0 && !paced_) ms = workedMs_;  // the host's measure leaves out its waits
  workedMs_ = -1;
  if (first) return;
  if (auto next = viewScale_.frame(ms, world_->scale())) world_->setScale(std::min(*next, share_));
}

void Renderer::setPixelRatio(float ratio) {
  if (!(ratio > 0) || std::fabs(ratio - pixelRatio_) < 0.01f) return;
  pixelRatio_ = ratio;
  // Down to one drawable pixel per window unit: the page's own pixels, still as sharp as its UI
  // would be on a screen of one pixel per point.
  viewScale_.setLowest(1.0f / ratio);
  if (fixedScale_) return;
  dynamic_ = ratio > 1.01f || shadesOnCpu();
  if (!dynamic_) world_->setScale(share_);
}

void Renderer::setPacedFrames(bool paced) {
  paced_ = paced;
  viewScale_.setPaced(paced);
}

void Renderer::setRefreshRate(int hz) { viewScale_.setBudget(1000.0 / std::max(hz, 1)); }

void Renderer::setPictureShare(float share) {
  share_ = std::clamp(share, ViewScale::kMin, ViewScale::kMax);
  if (fixedScale_) return;  // SANTA_RENDER_SCALE holds for the whole run
  // A CPU-shaded view keeps following the frame times below the player's share.
  world_->setScale(dynamic_ ? std::min(world_->scale(), share_) : share_);
}

void Renderer::frameEnd() {
  if (dynamic_) adjustScale();
  index_.sync(runtime_.scene());
  animator_.update(runtime_.frameTime());
  draw();
  // The first frame is out: what comes next may be prepared now.
  if (frames_ == 1)
    textures_->startWorker();
  else
    world_->warmUp();
}

void Renderer::relayout() {
  index_.sync(runtime_.scene());
  layout_.build(index_, &animator_, width_, height_, density_);
}

void Renderer::draw() {
  using Ms = std::chrono::duration<double, std::milli>;
  auto t0 = std::chrono::steady_clock::now();
  index_.sync(runtime_.scene());
  world_->draw(index_, animator_, width_, height_);
  auto t1 = std::chrono::steady_clock::now();
  layout_.build(index_, &animator_, width_, height_, density_);
  if (counters_.enabled()) counters_.begin(GlPassCounters::Ui);
  ui_->draw(layout_, overlay_);
  if (counters_.enabled()) counters_.frame(runtime_.current(), width_, height_);
  auto t2 = std::chrono::steady_clock::now();
  worldMs_ = Ms(t1 - t0).count();
  uiMs_ = Ms(t2 - t1).count();
  ++frames_;
  reportUnknown();
  if (drawn_) drawn_(runtime_.current());
}

float Renderer::viewScale() const { return world_->scale(); }

void Renderer::reportUnknown() {
  Log* log = services().log;
  const StaticTown& town = world_->town();
  if (town.bakes() != bakesReported_) {
    bakesReported_ = town.bakes();
    if (log && town.bakes() > 0)
      log->line("renderer: still objects merged into " + std::to_string(town.meshes().size()) + " meshes (" +
                std::to_string(town.heldCount()) + " objects, " + std::to_string(town.lightCount()) +
                " lights baked) in " + std::to_string(static_cast<int>(town.lastBakeMs())) + " ms, bake " +
                std::to_string(town.bakes()));
  }
  for (auto& name : textures_->takeUnknown())
    if (log) log->warning("renderer: no texture generator named '" + name + "'; drawn plain");
  for (auto& style : animator_.takeUnknown())
    if (log) log->warning("renderer: no animation style named '" + style + "'");
}

}  // namespace sc
