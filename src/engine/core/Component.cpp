/*
 * Gives components their own view of the runtime: nearly every method passes `this` to
 * Runtime::get(), which keeps the schedules, routines and lifecycle state, so these calls need a
 * living Runtime. Only the transform and liveness queries are answered from the component and its
 * object.
 */
#include "platform/Component.hpp"

#include "engine/core/Runtime.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

Transform& Component::transform() const { return object_->transform(); }
void Component::setEnabled(bool on) { Runtime::get().setEnabled(this, on); }
// The object is tested before shown(), so a component without an object is simply not live.
bool Component::isLive() const { return enabled_ && object_ && object_->shown() && !state_.destroyed; }

void Component::schedule(std::string_view name, float delay) {
  // A negative interval marks a call that runs once.
  Runtime::get().schedule(this, name, delay, -1);
}
void Component::scheduleRepeating(std::string_view name, float firstDelay, float interval) {
  Runtime::get().schedule(this, name, firstDelay, interval);
}
void Component::cancelScheduled(std::string_view name) { Runtime::get().cancel(this, name); }
void Component::cancelAllScheduled() { Runtime::get().cancelAll(this); }
bool Component::isScheduled(std::string_view name) const { return Runtime::get().isScheduled(this, name); }

void Component::startRoutine(Routine r) { Runtime::get().startRoutine(this, std::move(r)); }
void Component::startRoutine(std::string_view name) {
  const TypeInfo* t = TypeRegistry::instance().find(typeName());
  const MethodInfo* m = t ? t->method(name, false) : nullptr;
  // The name must belong to a routine without arguments; anything else is reported and nothing
  // starts.
  if (!m || !m->routine || m->arg != ArgKind::None) {
    Runtime::get().reportError(std::string(typeName()) + ": no routine named '" + std::string(name) + "'");
    return;
  }
  m->invoke(this, Arg{});
}
void Component::stopAllRoutines() { Runtime::get().stopRoutines(this); }
void Component::destroy() { Runtime::get().destroyComponent(this); }

void startRoutineOn(Component* c, Routine r) { Runtime::get().startRoutine(c, std::move(r)); }

}  // namespace sc
