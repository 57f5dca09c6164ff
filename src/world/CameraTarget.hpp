#pragma once
// Keeps its object's forward axis on a target, after all per-frame work.

#include "platform/Component.hpp"

class CameraTarget : public sc::Component {
  SC_COMPONENT(CameraTarget)
 public:
  sc::Transform* m_TargetOffset = nullptr;  // the object to face

  void afterFrame() override;
};
