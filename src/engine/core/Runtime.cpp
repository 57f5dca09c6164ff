/*
 * Drives the scene: each frame() call runs the component hooks, fires due calls and resumes
 * waiting routines, then replaces the scene if asked. Deferred work is held by id: timed_ and the
 * waiting lists carry ids, while calls_ and routines_ own the slots, so an id whose work has ended
 * is recognised when it comes up. Hooks may call back into the runtime, so the frame's passes over
 * components go by index and map entries are looked up again after a call. Destroyed components
 * stay in the pass lists, skipped, until the sweep near the end of the frame.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/EventSink.hpp"
#include "engine/scene/SceneFileLoader.hpp"
#include "platform/BoxVolume.hpp"
#include "platform/Services.hpp"

namespace sc {

namespace {
Runtime* gRuntime = nullptr;
}

// Shared by the caller and the runtime, so the caller may drop it early or go on asking done()
// after the load.
class Runtime::NextFrameLoad final : public SceneLoadOp {
 public:
  explicit NextFrameLoad(std::string n) : name(std::move(n)) {}
  bool done() const override { return finished; }
  std::string name;
  bool finished = false;
  uint64_t requestedFrame = 0;
};

Runtime::Runtime(std::string sceneDir)
    : sceneDir_(std::move(sceneDir)), loader_(std::make_unique<SceneFileLoader>()) {
  gRuntime = this;
}

Runtime::~Runtime() {
  // Comes first, while gRuntime still points here, because teardown hooks may call Runtime::get().
  destroyScene();
  // A runtime constructed later has taken the pointer over and keeps it.
  if (gRuntime == this) gRuntime = nullptr;
}

Runtime& Runtime::get() {
  if (!gRuntime) throw std::logic_error("no engine runtime");
  return *gRuntime;
}

void Runtime::reportError(const std::string& text) { emitEvent({{"log", "error: " + text}}); }

// ---- scenes -----------------------------------------------------------------

void Runtime::load(std::string_view name) {
  // Only the name is noted; frame() loads it in its last step, so the calling hook finishes in its
  // own scene. A second call before then overwrites the name.
  pendingLoad_ = std::string(name);
  hasPendingLoad_ = true;
}

std::shared_ptr<SceneLoadOp> Runtime::loadAtNextFrame(std::string_view name) {
  auto op = std::make_shared<NextFrameLoad>(std::string(name));
  // Asked for during frame 7, the load runs at the start of frame 8.
  op->requestedFrame = frameCount_;
  nextFrameLoad_ = op;
  return op;
}

std::string Runtime::current() const { return scene_ ? scene_->name() : std::string(); }

SceneObject* Runtime::findByTag(std::string_view tag) const {
  if (!scene_) return nullptr;
  for (auto* o : scene_->tagged(tag))
    if (o->shown()) return o;
  return nullptr;
}

std::vector<SceneObject*> Runtime::findAllByTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (!scene_) return out;
  for (auto* o : scene_->tagged(tag))
    if (o->shown()) out.push_back(o);
  return out;
}

// Adds no test of shown(), unlike the tag lookups, which pass over hidden objects.
SceneObject* Runtime::findPath(std::string_view path) const {
  return scene_ ? scene_->findPath(path) : nullptr;
}

void Runtime::loadNow(std::string_view name) {
  // Parse first: a broken file leaves the current scene running.
  auto next = loader_->loadFile(sceneDir_, std::string(name));
  replaceScene(std::move(next));
}

void Runtime::loadFromText(std::string_view name, std::string_view json) {
  auto next = loader_->loadText(std::string(name), std::string(json), "<" + std::string(name) + ">");
  replaceScene(std::move(next));
}

void Runtime::unload() {
  for (auto& f : beforeSceneChange_) f();
  destroyScene();
}

void Runtime::destroyScene() {
  if (!scene_) return;
  // Systems hear of it while the scene is still whole.
  for (auto* s : systems_) s->sceneUnloading(*scene_);
  // Scheduled calls and routines end with their components.
  timed_ = {};
  calls_.clear();
  callsByOwner_.clear();
  // Destroying a coroutine runs the destructors of its locals, so this happens while the
  // components they may refer to still exist.
  for (auto& [id, slot] : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  routinesByOwner_.clear();
  nextFrameRoutines_.clear();
  untilRoutines_.clear();
  endOfFrameRoutines_.clear();
  for (auto* c : scene_->components()) {
    // onTeardown pairs with onCreate, so a component that was never created gets neither. The flag
    // is set first, so a hook that schedules a call or starts a routine is refused. onDeactivate
    // is not called on this path.
    if (c->state().created && !c->state().destroyed) {
      c->state().destroyed = true;
      c->onTeardown();
    }
  }
  pendingFirstRun_.clear();
  everyFrame_.clear();
  afterFrame_.clear();
  physics_.clear();
  // Comes last because the lists cleared above hold plain pointers into the scene.
  scene_.reset();
}

void Runtime::replaceScene(std::unique_ptr<Scene> next) {
  for (auto& f : beforeSceneChange_) f();
  destroyScene();
  // Set before any hook runs, so lookups made from onCreate search the new scene.
  scene_ = std::move(next);
  for (auto* c : scene_->components()) {
    // A component enters the pass lists once, whether enabled or not; the passes test isLive()
    // each time. One whose type is not registered joins no pass but still gets its creation and
    // activation.
    const TypeInfo* t = TypeRegistry::instance().find(c->typeName());
    if (!t) continue;
    if (t->hasEveryFrame) everyFrame_.push_back(c);
    if (t->hasAfterFrame) afterFrame_.push_back(c);
    if (t->hasPhysicsStep) physics_.push_back(c);
  }
  emitEvent({{"loaded", scene_->name()}});
  if (services().log)
    for (const std::string& w : scene_->loadWarnings()) log().warning(w);
  // Creation and activation, in scene order, for everything shown.
  for (auto* root : scene_->roots()) refreshHierarchy(root);
  for (auto* s : systems_) s->sceneLoaded(*scene_);
}

// ---- lifecycle -----------------------------------------------------------------

void Runtime::setShown(SceneObject* o, bool on) {
  if (o->shownSelf() == on) return;
  o->setActiveSelfRaw(on);
  refreshHierarchy(o);
}

// Brings the stored hierarchy flag in line with the object's own flag and its parent's, and runs
// hooks only when it changes. It works from the top down because each child reads its parent's
// stored flag: a child switched on under a hidden parent stays hidden until the parent's refresh
// reaches it.
void Runtime::refreshHierarchy(SceneObject* o) {
  bool parentShown = o->parent() ? o->parent()->shown() : true;
  bool now = o->shownSelf() && parentShown;
  if (now != o->shown()) {
    o->setActiveInHierarchyRaw(now);
    o->noteChanged();
    // Index loop: a hook may not add components, but stay safe if it does.
    auto& comps = o->componentsRaw();
    for (size_t i = 0; i < comps.size(); ++i) {
      if (now)
        activateComponent(comps[i].get());
      else
        deactivateComponent(comps[i].get());
    }
  }
  // Children follow even when this object did not change (first refresh at load).
  auto children = o->children();
  for (auto* c : children) refreshHierarchy(c);
}

void Runtime::activateComponent(Component* c) {
  auto& st = c->state();
  if (st.destroyed || !c->object()->shown()) return;
  // onCreate runs once, at the first showing, even for a disabled component. The hook may destroy
  // the component or hide its object, so both are tested again before activation.
  if (!st.created) {
    st.created = true;
    c->onCreate();
    if (st.destroyed || !c->object()->shown()) return;
  }
  if (c->enabled() && !st.activeCalled) {
    st.activeCalled = true;
    c->onActivate();
    // Queued, not run here, so the first run comes after the creation of everything shown in the
    // same refresh. Later activations skip the queue once it is done.
    if (!st.firstRunDone) pendingFirstRun_.push_back(c);
  }
}

void Runtime::deactivateComponent(Component* c) {
  auto& st = c->state();
  // Pairs the two hooks: without an onActivate before it, there is no onDeactivate.
  if (st.activeCalled) {
    st.activeCalled = false;
    c->onDeactivate();
  }
}

void Runtime::setEnabled(Component* c, bool on) {
  if (c->enabled() == on) return;
  c->setEnabledFlagOnly(on);
  if (c->object()) c->object()->noteChanged();
  // On a hidden object only the flag changes; refreshHierarchy activates the component when the
  // object is shown.
  if (!c->object() || !c->object()->shown()) return;
  if (on)
    activateComponent(c);
  else
    deactivateComponent(c);
}

void Runtime::destroyComponent(Component* c) {
  auto& st = c->state();
  if (st.destroyed) return;
  if (c->object()) c->object()->noteChanged();
  // Deactivation precedes the cancelling, so calls and routines its hook starts are ended too. The
  // destroyed flag precedes onTeardown, so that hook can start no more.
  deactivateComponent(c);
  cancelAll(c);
  stopRoutines(c);
  st.destroyed = true;
  if (st.created) c->onTeardown();
  needsSweep_ = true;
}

// Runs after the component passes: erasing during one would shift the indexes and make it miss a
// component.
void Runtime::sweepDestroyed() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  auto gone = [](Component* c) { return c->state().destroyed; };
  std::erase_if(everyFrame_, gone);
  std::erase_if(afterFrame_, gone);
  std::erase_if(physics_, gone);
  std::erase_if(pendingFirstRun_, gone);
}

bool Runtime::deliverTrigger(SceneObject* target, const Contact& contact) {
  if (!target || !target->shown()) return false;
  // With volumes on the object, one of them must be an enabled trigger.
  auto volumes = target->findAll<BoxVolume>();
  // An object without volumes skips this test and receives the entry.
  if (!volumes.empty() &&
      std::none_of(volumes.begin(), volumes.end(), [](BoxVolume* v) { return v->enabled() && v->trigger(); }))
    return false;
  // An object shown a moment ago gets its first runs before its first entry.
  flushFirstRuns();
  auto& comps = target->componentsRaw();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isLive()) c->onTriggerEntry(contact);
  }
  return true;
}

void Runtime::flushFirstRuns() {
  while (!pendingFirstRun_.empty()) {
    // The queue is moved out because a first run may show more objects; their components form the
    // next batch of the outer loop.
    auto batch = std::move(pendingFirstRun_);
    pendingFirstRun_.clear();
    for (auto* c : batch) {
      auto& st = c->state();
      // A component switched off and on before the flush is queued twice, and the flag stops the
      // second run. One that is not live is dropped and queued again when next activated.
      if (st.firstRunDone || !c->isLive()) continue;
      st.firstRunDone = true;
      c->onFirstRun();
    }
  }
}

// ---- scheduler -------------------------------------------------------------------

void Runtime::schedule(Component* c, std::string_view method, float delay, float interval) {
  const TypeInfo* t = TypeRegistry::instance().find(c->typeName());
  const MethodInfo* m = t ? t->method(method, false) : nullptr;
  if (!m || m->arg != ArgKind::None) {
    reportError(std::string(c->typeName()) + ": cannot schedule '" + std::string(method) +
                "': no public method of that name without arguments");
    return;
  }
  if (c->state().destroyed) return;
  uint64_t id = nextId_++;
  calls_.emplace(id, Call{c, m, interval});
  // A negative delay counts as zero. Entries due at the same time run in the order of their
  // sequence numbers.
  timed_.push({gameTime_ + std::max(0.0f, delay), nextSeq_++, id, false});
  // The purge below happens at sizes 16, 32, 64 and so on: 16 & 15 is 0, while 24 & 23 is 16.
  std::vector<uint64_t>& ids = callsByOwner_[c];
  // A component scheduling every frame and never cancelling would grow its list for ever: the
  // ids of calls that ran are dropped whenever the list doubles.
  if (ids.size() >= 16 && (ids.size() & (ids.size() - 1)) == 0) forCallsOf(c, [](Call&) {});
  ids.push_back(id);
}

template <class F>
void Runtime::forCallsOf(const Component* c, F f) {
  auto owned = callsByOwner_.find(c);
  if (owned == callsByOwner_.end()) return;
  std::vector<uint64_t>& ids = owned->second;
  // Compacts the list in place while walking it: with ids 4, 7, 9 and call 7 gone, 9 moves to the
  // second place and the size becomes 2.
  size_t kept = 0;
  for (uint64_t id : ids) {
    auto it = calls_.find(id);
    if (it == calls_.end()) continue;
    ids[kept++] = id;
    f(it->second);
  }
  ids.resize(kept);
}

void Runtime::cancel(Component* c, std::string_view method) {
  forCallsOf(c, [&](Call& call) {
    // Only marked, since a priority queue cannot drop an entry from its middle. The slot goes when
    // its entry comes due. All calls of this name are marked.
    if (call.method->name == method) call.cancelled = true;
  });
}

void Runtime::cancelAll(Component* c) {
  forCallsOf(c, [](Call& call) { call.cancelled = true; });
}

bool Runtime::isScheduled(const Component* c, std::string_view method) {
  bool found = false;
  forCallsOf(c, [&](Call& call) { found |= !call.cancelled && call.method->name == method; });
  return found;
}

size_t Runtime::pendingCalls() const {
  size_t n = 0;
  for (auto& [id, call] : calls_) n += call.cancelled ? 0 : 1;
  return n;
}

void Runtime::startRoutine(Component* c, Routine r) {
  // The handle is now owned here: it must end up in a slot or be destroyed.
  Routine::Handle h = r.release();
  if (!h) return;
  if (!c || c->state().destroyed) {
    h.destroy();
    return;
  }
  uint64_t id = nextId_++;
  routines_.emplace(id, RoutineSlot{h, c, true});
  std::vector<uint64_t>& ids = routinesByOwner_[c];
  // Ids of routines that have ended are dropped whenever the list doubles, as for calls.
  if (ids.size() >= 16 && (ids.size() & (ids.size() - 1)) == 0)
    std::erase_if(ids, [&](uint64_t old) { return !routines_.count(old); });
  ids.push_back(id);
  // The routine runs at once, inside the caller, up to its first wait.
  resumeRoutine(id);
}

void Runtime::stopRoutines(Component* c) {
  auto owned = routinesByOwner_.find(c);
  if (owned == routinesByOwner_.end()) return;
  for (uint64_t id : owned->second) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    RoutineSlot& slot = it->second;
    if (slot.owner == c && slot.alive) {
      // The slot stays, dead and without a handle, because its id may still be in timed_ or a
      // waiting list; it is erased when that id comes up.
      slot.alive = false;
      if (slot.handle) slot.handle.destroy();
      slot.handle = {};
    }
  }
  routinesByOwner_.erase(owned);
}

void Runtime::resumeRoutine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end() || !it->second.alive) {
    if (it != routines_.end()) routines_.erase(it);
    return;
  }
  // Copied out because the resumed code may start routines, and an insertion can invalidate `it`.
  Routine::Handle h = it->second.handle;
  Component* owner = it->second.owner;
  try {
    h.resume();
  } catch (const std::exception& e) {
    reportError(std::string(owner->typeName()) + ": routine failed: " + e.what());
    auto again = routines_.find(id);
    if (again != routines_.end() && again->second.handle) again->second.handle.destroy();
    routines_.erase(id);
    return;
  }
  // The routine may have ended its own component's routines while running.
  it = routines_.find(id);
  if (it == routines_.end() || !it->second.alive) {
    routines_.erase(id);
    return;
  }
  // A coroutine resting at its final suspend point keeps its frame until destroyed.
  if (h.done()) {
    h.destroy();
    routines_.erase(it);
    return;
  }
  parkRoutine(id);
}

void Runtime::parkRoutine(uint64_t id) {
  auto& slot = routines_.at(id);
  WaitFor& w = slot.handle.promise().waiting;
  switch (w.kind) {
    case WaitFor::Seconds:
      // Counted in game time, so the wait stretches with a slower time scale and stands still at
      // zero.
      timed_.push({gameTime_ + std::max(0.0f, w.seconds), nextSeq_++, id, true});
      break;
    case WaitFor::EndOfFrame:
      endOfFrameRoutines_.push_back(id);
      break;
    case WaitFor::Until:
      untilRoutines_.push_back(id);
      break;
    case WaitFor::NextFrame:
    case WaitFor::Nothing:
      nextFrameRoutines_.push_back(id);
      break;
  }
}

void Runtime::flushScheduler() {
  // Entries made during this flush wait for the next one.
  const uint64_t flushSeq = nextSeq_;
  // Holds newer entries until the loop ends. Left in the queue, a routine that waits zero seconds
  // over and over would stay due and the loop would not finish.
  std::vector<TimedEntry> later;
  while (!timed_.empty() && timed_.top().due <= gameTime_) {
    TimedEntry e = timed_.top();
    timed_.pop();
    if (e.seq >= flushSeq) {
      later.push_back(e);
      continue;
    }
    if (e.routine) {
      resumeRoutine(e.id);
      continue;
    }
    auto it = calls_.find(e.id);
    if (it == calls_.end()) continue;
    if (it->second.cancelled || it->second.owner->state().destroyed) {
      calls_.erase(it);
      continue;
    }
    Call call = it->second;
    // Erased before the call, so the method sees itself as no longer scheduled and may schedule
    // itself again. `call` is a copy and stays valid.
    if (call.interval < 0) calls_.erase(it);
    call.method->invoke(call.owner, Arg{});
    if (call.interval >= 0) {
      // Looked up again because the method may have cancelled itself, or scheduled others and so
      // invalidated the iterator.
      auto again = calls_.find(e.id);
      if (again == calls_.end()) continue;
      if (again->second.cancelled || again->second.owner->state().destroyed) {
        calls_.erase(again);
        continue;
      }
      // A repeating call keeps its place in the order; a zero interval runs once per frame.
      double due = call.interval > 0 ? e.due + call.interval : gameTime_ + 1e-9;
      // Counting from the due time, not from now, avoids drift and catches up: due at 1.0 with
      // interval 0.5, at game time 2.1 it runs for 1.0, 1.5 and 2.0 and is next due at 2.5. A zero
      // interval goes to `later`, or it would repeat within this loop.
      if (call.interval > 0)
        timed_.push({due, e.seq, e.id, false});
      else
        later.push_back({due, e.seq, e.id, false});
    }
  }
  for (auto& e : later) timed_.push(e);

  // The list is moved out, so a routine that waits for another frame during this pass joins the
  // next flush.
  auto frameWaiters = std::move(nextFrameRoutines_);
  nextFrameRoutines_.clear();
  for (uint64_t id : frameWaiters) resumeRoutine(id);

  auto condWaiters = std::move(untilRoutines_);
  untilRoutines_.clear();
  for (uint64_t id : condWaiters) {
    auto it = routines_.find(id);
    if (it == routines_.end() || !it->second.alive) {
      routines_.erase(id);
      continue;
    }
    bool ready = false;
    try {
      auto& cond = it->second.handle.promise().waiting.condition;
      ready = !cond || cond();
    } catch (const std::exception& e) {
      reportError(std::string("routine condition failed: ") + e.what());
      // A condition that throws counts as met, so the routine goes on instead of failing anew each
      // frame.
      ready = true;
    }
    if (ready)
      resumeRoutine(id);
    else
      untilRoutines_.push_back(id);
  }
}

Registration Runtime::addSystem(System* s) {
  systems_.push_back(s);
  return Registration([self = std::weak_ptr<Runtime*>(self_), s] {
    if (auto rt = self.lock()) (*rt)->removeSystem(s);
  });
}

// Takes effect at once, so it must not be called from a System hook: the loops over systems_ hold
// iterators.
void Runtime::removeSystem(System* s) { std::erase(systems_, s); }

Registration Runtime::addFrameEndListener(std::function<void()> f) {
  uint64_t id = nextListenerId_++;
  frameEndListeners_.emplace_back(id, std::move(f));
  return Registration([self = std::weak_ptr<Runtime*>(self_), id] {
    auto rt = self.lock();
    if (!rt) return;
    // Emptied, not erased: a listener may end another while they run.
    for (auto& [key, listener] : (*rt)->frameEndListeners_)
      if (key == id) listener = nullptr;
  });
}

void Runtime::runFrameEndListeners() {
  // Emptied entries are erased here, before any listener runs. One added during the loop below
  // already runs this time.
  std::erase_if(frameEndListeners_, [](const auto& entry) { return !entry.second; });
  // A copy runs: a listener may add one (moving the list) or end itself.
  for (size_t i = 0; i < frameEndListeners_.size(); ++i)
    if (auto f = frameEndListeners_[i].second) f();
}

// ---- the frame --------------------------------------------------------------------

void Runtime::frame(float dt) {
  if (dt < 0) dt = 0;
  unscaledFrameTime_ = dt;
  // With a time scale of 0.5, a frame of 0.016 s advances the game by 0.008 s; at zero the
  // everyFrame pass still runs but game time stands.
  frameTime_ = dt * timeScale_;
  ++frameCount_;

  // 1. A load asked for in an earlier frame replaces the scene.
  if (nextFrameLoad_ && nextFrameLoad_->requestedFrame < frameCount_) {
    auto op = std::move(nextFrameLoad_);
    // Cleared before loading, so a request made by the new scene's hooks is kept for the next
    // frame.
    nextFrameLoad_.reset();
    try {
      loadNow(op->name);
    } catch (const std::exception& e) {
      reportError(e.what());
    }
    // Set after a failed load too, so whoever polls done() does not wait for ever.
    op->finished = true;
  }
  if (!scene_) {
    gameTime_ += frameTime_;
    runFrameEndListeners();
    return;
  }

  // 2. First runs.
  flushFirstRuns();

  // 3. Physics steps in fixed game time.
  physicsAccumulator_ += frameTime_;
  while (physicsAccumulator_ >= kPhysicsStep - 1e-7) {
    // The remainder carries over: with steps of 0.02, a frame of 0.05 runs two and leaves 0.01,
    // and the next 0.05 makes three. The small tolerance above keeps rounding from delaying a
    // step.
    physicsAccumulator_ -= kPhysicsStep;
    for (size_t i = 0; i < physics_.size(); ++i) {
      Component* c = physics_[i];
      if (c->isLive() && c->state().firstRunDone) c->physicsStep();
    }
    for (auto* s : systems_) s->physicsStep(kPhysicsStep);
    if (hasPendingLoad_) break;
  }
  // Advanced after the physics steps, which therefore all see the game time of the frame before.
  gameTime_ += frameTime_;

  // 4-5. First runs of objects shown meanwhile, then every frame.
  flushFirstRuns();
  for (size_t i = 0; i < everyFrame_.size(); ++i) {
    Component* c = everyFrame_[i];
    // A component shown during this pass is live but has usually not had its first run, so it
    // starts with a later frame.
    if (c->isLive() && c->state().firstRunDone) c->everyFrame();
  }

  // 6. The scheduler's flush point.
  flushScheduler();

  // 7. After every frame.
  for (size_t i = 0; i < afterFrame_.size(); ++i) {
    Component* c = afterFrame_[i];
    if (c->isLive() && c->state().firstRunDone) c->afterFrame();
  }

  // 8. Drawing, then routines waiting for the end of the frame.
  for (auto* s : systems_) s->frameEnd();
  auto endWaiters = std::move(endOfFrameRoutines_);
  endOfFrameRoutines_.clear();
  for (uint64_t id : endWaiters) resumeRoutine(id);

  sweepDestroyed();

  // 9. The frame's writes are committed.
  runFrameEndListeners();

  // 10. A synchronous load replaces the scene.
  if (hasPendingLoad_) {
    // Cleared before loading, so a load() from the new scene's hooks stays pending for the next
    // frame.
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    try {
      loadNow(name);
    } catch (const std::exception& e) {
      reportError(e.what());
    }
  }
}

}  // namespace sc
