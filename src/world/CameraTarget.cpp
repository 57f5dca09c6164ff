/*
 * Re-aims the object at its target's current position, or leaves its rotation alone without one.
 */
#include "world/CameraTarget.hpp"

#include "platform/SceneObject.hpp"

void CameraTarget::afterFrame() {
  if (m_TargetOffset) transform().lookAt(m_TargetOffset->position());
}

SC_REGISTER(CameraTarget) { SC_FIELD(m_TargetOffset); }
