#pragma once
#include <memory>
#include <string>

#include "platform/Asset.hpp"
#include "platform/Component.hpp"

namespace sc {

/// Draws a primitive shape with a material. Models are hierarchies of these.
class MeshView : public Component {
  SC_COMPONENT(MeshView)
 public:
  std::string shape = "box";  // "box", "plane", "cylinder", "cone", "sphere"
  Vec3 size{1, 1, 1};         // scene units
  Material* material = nullptr;

  /// The renderer's own copy of its material, made on first use, so changes
  /// (a scrolling offset) do not reach other objects sharing the material.
  Material* ownMaterial() {
    if (!own_) {
      own_ = std::make_unique<Material>(material ? *material : Material());
      material = own_.get();
    }
    return own_.get();
  }

 private:
  std::unique_ptr<Material> own_;
};

}  // namespace sc
