#pragma once
// Keeps a two-point line drawn between two objects.

#include "platform/Component.hpp"

namespace sc {
class SceneObject;
class LineStrip;
}  // namespace sc

class Line : public sc::Component {
  SC_COMPONENT(Line)
 public:
  sc::SceneObject* endObject1 = nullptr;
  sc::SceneObject* endObject2 = nullptr;
  sc::LineStrip* line = nullptr;

  void everyFrame() override;
};
