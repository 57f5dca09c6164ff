/*
 * Registers the probe components with the members that tests set from scene text or call by name,
 * and defines their shared state.
 */
#include "engine/core/Probes.hpp"

namespace sc::test {

// Made on first use, so it does not depend on static initialisation order.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

int32_t LifeProbe::Shared = 0;
Ref<SceneObject> LifeProbe::Remembered;

Routine LifeProbe::Wait2() {
  note("wait-start");
  co_await wait::seconds(2);
  note("wait-end");
}

SC_REGISTER(LifeProbe) {
  SC_FIELD(label);
  SC_FIELD(count);
  SC_FIELD(speed);
  SC_FIELD(other);
  SC_FIELD(list);
  SC_STATIC(Shared);
  SC_STATIC(Remembered);
  SC_METHOD(Ping);
  SC_METHOD(Add);
  SC_METHOD(Say);
  SC_METHOD(Aim);
  SC_METHOD(Wait2);
}

SC_REGISTER(QuietProbe) { SC_METHOD(Tick); }

}  // namespace sc::test
