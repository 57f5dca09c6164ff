#pragma once
// Components that record what the engine does to them.

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneObject.hpp"

namespace sc::test {

/// Every recorded call, as "hook name".
std::vector<std::string>& journal();

class LifeProbe : public Component {
  SC_COMPONENT(LifeProbe)
 public:
  std::string label;
  int32_t count = 0;
  float speed = 0;
  SceneObject* other = nullptr;
  std::vector<SceneObject*> list;
  static int32_t Shared;
  static Ref<SceneObject> Remembered;

  void onCreate() override { note("create"); }
  void onFirstRun() override { note("first"); }
  void onActivate() override { note("activate"); }
  void onDeactivate() override { note("deactivate"); }
  void everyFrame() override { note("frame"); }
  void afterFrame() override { note("after"); }
  void physicsStep() override { note("physics"); }
  void onTriggerEntry(const Contact& c) override { note("enter " + (c.object ? c.object->name() : "?")); }
  void onTeardown() override { note("destroy"); }

  void Ping() { note("Ping"); }
  void Add(int32_t n) { count += n; }
  void Say(std::string s) { note("say " + s); }
  void Aim(SceneObject* o) { other = o; }
  Routine Wait2();

  void note(const std::string& what) { journal().push_back(what + " " + label); }
};

/// A component with no per-frame hooks (the frame loop must skip it).
class QuietProbe : public Component {
  SC_COMPONENT(QuietProbe)
 public:
  int32_t calls = 0;
  void Tick() { ++calls; }
};

}  // namespace sc::test
