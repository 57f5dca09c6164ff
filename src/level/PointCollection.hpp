#pragma once
// A delivery route: checkpoints shown one at a time, the shared current
// checkpoint the arrows point at, and the scrolling sign.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace sc {
class SceneObject;
class Material;
}  // namespace sc

class PointCollection : public sc::Component {
  SC_COMPONENT(PointCollection)
 public:
  std::vector<sc::SceneObject*> Points;  // checkpoints in route order
  /// Index of the current checkpoint, shared by all routes.
  static int32_t Index;
  /// The current checkpoint; none once the route is finished.
  static sc::Ref<sc::SceneObject> ArrowRotationTarget;
  sc::Material* Sign1 = nullptr;  // the sign whose main texture scrolls
  float ofset1 = 0;               // horizontal texture offset of the sign, texture widths

  void onCreate() override;

  /// One scrolling step of the sign (every 0.02 s).
  void offsettaling();
};
