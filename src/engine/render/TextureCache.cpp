#include "engine/render/TextureCache.hpp"

#include <utility>

#include <algorithm>
#include <iterator>

#include "engine/core/WorkerThreads.hpp"
#include "engine/render/GlFeatures.hpp"

namespace sc {

// Alpha is every fourth byte, starting at index 3. Values from 250 to 255 count as opaque, so 249
// is the first that makes the image transparent.
bool hasTransparency(const RgbaImage& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] < 250) return true;
  return false;
}

TextureCache::TextureCache() {
  // Without a worker every picture is drawn when it is first asked for.
  if (workerThreads()) worker_ = std::thread([this] { work(); });
}

TextureCache::~TextureCache() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
}

void TextureCache::prepare(const std::vector<std::string>& generators) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& g : generators)
      if (!textures_.count(g) && !drawn_.count(g) &&
          std::find(queue_.begin(), queue_.end(), g) == queue_.end())
        queue_.push_back(g);
  }
  wake_.notify_all();
}

void TextureCache::keepOnly(const std::vector<std::string>& generators) {
  static const char* const kOwn[] = {"white", "glow", "circle", "arrow"};
  auto kept = [&](const std::string& name) {
    return std::find(generators.begin(), generators.end(), name) != generators.end() ||
           std::find(std::begin(kOwn), std::end(kOwn), name) != std::end(kOwn);
  };
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (kept(it->first)) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
}

void TextureCache::startWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
  }
  wake_.notify_all();
}

void TextureCache::work() {
  // Drawing ahead must not slow the frames down: the worker runs at the lowest priority.
  lowerThreadPriority();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (started_ && !queue_.empty()); });
    if (stop_) return;
    std::string name = queue_.front();
    queue_.erase(queue_.begin());
    drawing_ = name;
    lock.unlock();
    bool known = false;
    RgbaImage img = makeTexture(name, 0, &known);
    lock.lock();
    drawing_.clear();
    if (taken_.erase(name)) continue;  // the main thread made it meanwhile
    drawn_[name] = std::move(img);
    drawnKnown_[name] = known;
  }
}

const GlTexture& TextureCache::get(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;

  RgbaImage img;
  bool known = false, have = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), name), queue_.end());
    // Being drawn: draw it here too rather than wait for the worker, which runs at the
    // lowest priority and, on cores kept busy by a CPU-shading GL, may not run for a while.
    if (drawing_ == name) taken_.insert(name);
    auto d = drawn_.find(name);
    if (d != drawn_.end()) {
      img = std::move(d->second);
      known = drawnKnown_[name];
      drawn_.erase(d);
      have = true;
    }
  }
  if (!have) img = makeTexture(name, 0, &known);
  if (!known) unknown_.push_back(name);

  GlTexture t;
  t.width = img.width;
  t.height = img.height;
  t.wrap = img.wrap;
  t.alpha = hasTransparency(img);
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Storage for every level at once where the GL can: given level by level, Mesa keeps each
  // level apart and then copies them into one texture, holding both a while.
  GLint levels = 1;
  for (int w = img.width, h = img.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
    ++levels;
  const bool storage = glTakesTextureStorage();
  if (storage) {
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, img.width, img.height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    img.rgba.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
  }
  // The smaller levels come from the CPU (see halfSize), down to 1x1.
  GLint level = 0;
  RgbaImage mip;
  for (const RgbaImage* from = &img; img.mipmaps && (from->width > 1 || from->height > 1); from = &mip) {
    mip = halfSize(*from);
    ++level;
    if (storage)
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, mip.width, mip.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      mip.rgba.data());
    else
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   mip.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  GLint wrap = img.wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Nearest mip level, filtered within it: software renderers sample it much faster than trilinear.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, img.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return textures_.emplace(name, t).first->second;
}

std::vector<std::string> TextureCache::takeUnknown() { return std::exchange(unknown_, {}); }

}  // namespace sc
