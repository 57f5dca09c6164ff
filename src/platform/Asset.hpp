#pragma once
// Assets named in scene files: materials, textures and sounds. Textures and
// sounds are made in code from their generator names; no binary art files.

#include <map>
#include <string>
#include <string_view>

#include "platform/Math.hpp"

namespace sc {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

/// A picture made by a named generator (e.g. "snow", "road", "kid0").
class Texture : public Asset {
 public:
  static std::string_view assetKind() { return "texture"; }
  std::string generator;  // procedural recipe; the renderer draws it
  Color tint{1, 1, 1, 1};
  float repeat = 1;  // texture repeats across a surface
};

/// A sound made by a named synthesiser recipe (e.g. "jingle", "ring").
class Sound : public Asset {
 public:
  static std::string_view assetKind() { return "sound"; }
  std::string synth;
  float seconds = 1;
};

/// Colour, main texture, named texture properties and texture offsets.
class Material : public Asset {
 public:
  static std::string_view assetKind() { return "material"; }
  static constexpr const char* kMainTex = "_MainTex";

  Color color{1, 1, 1, 1};
  bool emissive = false;  // lit windows, signs: not darkened by the night
  bool overlay = false;   // drawn after the world, over whatever stands in front of it (guides)
  float alpha = 1;

  /// Texture of property `prop` ("_MainTex" is the main texture); null when none.
  Texture* texture(std::string_view prop = kMainTex) const {
    auto it = textures_.find(std::string(prop));
    return it == textures_.end() ? nullptr : it->second;
  }
  /// Replaces the texture of property `prop`.
  void setTexture(std::string_view prop, Texture* t) { textures_[std::string(prop)] = t; }
  /// Texture offset of property `prop`, in texture widths.
  Vec2 textureOffset(std::string_view prop = kMainTex) const {
    auto it = offsets_.find(std::string(prop));
    return it == offsets_.end() ? Vec2(0, 0) : it->second;
  }
  void setTextureOffset(std::string_view prop, Vec2 o) { offsets_[std::string(prop)] = o; }
  /// Main texture offset, in texture widths.
  Vec2 mainTextureOffset() const { return textureOffset(kMainTex); }
  void setMainTextureOffset(Vec2 o) { setTextureOffset(kMainTex, o); }
  const std::map<std::string, Texture*>& textures() const { return textures_; }

 private:
  std::map<std::string, Texture*> textures_;
  std::map<std::string, Vec2> offsets_;
};

}  // namespace sc
