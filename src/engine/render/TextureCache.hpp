#pragma once
// GL textures made from generator names, kept for the program run (scenes
// come and go; the pictures stay). Pictures are drawn on a worker thread
// ahead of use so that a scene's first frame does not wait for them.

#include <epoxy/gl.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ProceduralTextures.hpp"

namespace sc {

struct GlTexture {
  GLuint id = 0;
  bool alpha = false;  // some pixels are not opaque
  bool wrap = true;
  int width = 0, height = 0;
};

/// Whether any pixel of `img` is not fully opaque.
bool hasTransparency(const RgbaImage& img);

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// Queues `generators` for the worker thread.
  void prepare(const std::vector<std::string>& generators);
  /// Gives back the GL's memory of every picture made but `generators` and the renderer's own
  /// (white, glow, circle, arrow): a scene that needs one again makes it again.
  void keepOnly(const std::vector<std::string>& generators);
  /// Lets the worker start (after the first frame, so that it does not delay it).
  void startWorker();
  /// The texture of generator `name`, made now if the worker has not drawn it yet.
  const GlTexture& get(const std::string& name);
  /// A 1x1 white texture.
  const GlTexture& white() { return get("white"); }
  /// Generator names asked for that no generator knows (reported once each).
  std::vector<std::string> takeUnknown();
  /// Textures uploaded so far.
  size_t size() const { return textures_.size(); }

 private:
  void work();
  std::map<std::string, GlTexture> textures_;
  std::vector<std::string> unknown_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> queue_;
  std::map<std::string, RgbaImage> drawn_;
  std::map<std::string, bool> drawnKnown_;
  std::string drawing_;          // what the worker draws right now
  std::set<std::string> taken_;  // drawn by the main thread while the worker drew it too
  bool stop_ = false, started_ = false;
  std::thread worker_;
};

}  // namespace sc
