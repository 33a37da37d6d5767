/*
 * Owns the scenes, objects and components of one game and drives them frame by frame. Step
 * advances the clocks, handles queued scene unloads and loads, calls pending Starts, runs fixed
 * steps, then Update, routines, late and render hooks, and last the destroy queue. Components
 * enter active_ through EnterEnabled and leave it through LeaveEnabled, while UpdateAll walks that
 * list. Hooks can re-enter nearly all of this, so flags are set before a hook is called, lists are
 * walked by index, and queued targets are tested again before use.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;

// A failing hook is logged with its object and the frame goes on, as one
// broken component must not stop the game.
template <typename Fn>
void Guarded(Component* c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of a component on '" + c->GameObject().Name() + "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of a component on '" + c->GameObject().Name() + "' failed");
  }
}
}  // namespace

Runtime::Runtime() : life_(LifeBlock::Make()) {
  detail::JoinRuntimes(*this);
  // The persistent scene has to stay first: the destructor walks scenes_ backwards to tear it down
  // last.
  scenes_.push_back(std::unique_ptr<Scene>(new Scene("Persistent", 0)));
  persistent_ = scenes_.back().get();
  active_.reserve(256);
  pendingStart_.reserve(64);
  destroyQueue_.reserve(64);
}

Runtime::~Runtime() {
  // Current while it tears down, so teardown code reaches this Runtime.
  Runtime* const wasCurrent = detail::MakeCurrent(*this);
  // Tear down every scene, the persistent one last, with the usual calls.
  for (size_t i = scenes_.size(); i-- > 0;) {
    Scene* s = scenes_[i].get();
    while (!s->roots_.empty()) DestroyNow(s->roots_.front());
  }
  routines_.DestroyAll();
  // Systems go last, newest first; one that is going is no longer found.
  systems_.DestroyAll();
  // Hooks still registered go with the Runtime; their handles turn inert.
  life_->alive = false;
  life_->Release();
  detail::LeaveRuntimes(*this, wasCurrent);
}

Runtime& Runtime::Current() {
  Runtime* current = detail::CurrentOrNull();
  if (!current) throw std::logic_error("no Runtime is running");
  return *current;
}
bool Runtime::HasCurrent() { return detail::CurrentOrNull() != nullptr; }

// ---------------------------------------------------------------- objects

Object* Runtime::CreateObject(std::string_view name, Object* parent) {
  Object* o = new Object(*this, name);
  if (parent) {
    o->scene_ = parent->scene_;
    o->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o->transform_);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    // A scene under construction comes before the active one, so roots made by its builder land in
    // it. With neither, an "Untitled" scene is made to hold the root.
    Scene* s = buildingScene_ ? buildingScene_ : activeScene_;
    if (!s) {
      scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextSceneHandle_++)));
      activeScene_ = s = scenes_.back().get();
    }
    RegisterRoot(o, s);
  }
  return o;
}

Object* Runtime::Instantiate(const Template& t, Object* parent) {
  // While the depth is above 0, activity changes call no hooks, so Awake runs only after the
  // template's whole tree exists. A nested Instantiate still sees a depth above 0 and skips
  // AwakenTree.
  ++constructionDepth_;
  Object* root = CreateObject(t.name, parent);
  try {
    if (t.build) t.build(*root);
  } catch (...) {
    --constructionDepth_;
    // The half-built tree goes before the error travels on. Components that never awoke get no
    // OnDestroy.
    DestroyNow(root);
    throw;
  }
  --constructionDepth_;
  if (constructionDepth_ == 0) AwakenTree(root);
  return root;
}

void Runtime::RegisterRoot(Object* o, Scene* s) {
  o->scene_ = s;
  if (s) s->roots_.push_back(o);
}

void Runtime::UnregisterRoot(Object* o) {
  if (!o->scene_) return;
  auto& r = o->scene_->roots_;
  auto it = std::find(r.begin(), r.end(), o);
  if (it != r.end()) r.erase(it);
}

void Runtime::AwakenTree(Object* o) {
  if (!o->activeInHierarchy_ || o->dying_) return;
  // An object's own components come before its children. Sizes are read again on each turn because
  // Awake may add components or children, which would break iterators.
  for (size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(o->components_[i].get());
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) AwakenTree(&o->transform_.children_[i]->GameObject());
}

void Runtime::ActivateComponent(Component* c) {
  Object* o = c->object_;
  if (!o->activeInHierarchy_ || o->dying_ || c->dying_) return;
  if (!c->awoken_) {
    // Set before the call, so activation from inside Awake can't run it a second time. Awake runs
    // even for a component that is not enabled.
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
  }
  // Checked again because Awake may have disabled the component, deactivated its object or already
  // enabled it.
  if (c->enabled_ && !c->enabledState_ && o->activeInHierarchy_ && !o->dying_ && !c->dying_) EnterEnabled(c);
}

void Runtime::EnterEnabled(Component* c) {
  // The flag and slot are in place before OnEnable, so a component that disables itself there is
  // removed properly by LeaveEnabled.
  c->enabledState_ = true;
  c->updateSlot_ = static_cast<int>(active_.size());
  active_.push_back(c);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
  }
  Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void Runtime::LeaveEnabled(Component* c, bool stopRoutines) {
  if (c->enabledState_) {
    c->enabledState_ = false;
    if (c->updateSlot_ >= 0) {
      // The slot is emptied, not erased: UpdateAll may be walking active_, and a shift would make
      // it skip a component. CompactActive closes the hole later.
      active_[c->updateSlot_] = nullptr;
      ++activeHoles_;
      c->updateSlot_ = -1;
    }
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (stopRoutines) StopRoutinesOf(c);
}

void Runtime::CompactActive() {
  if (activeHoles_ == 0) return;
  // Slides live entries down in order and rewrites their slots: [A, null, C] becomes [A, C], with
  // C's updateSlot_ going from 2 to 1. A stale slot would make LeaveEnabled clear another
  // component's entry.
  size_t w = 0;
  for (size_t i = 0; i < active_.size(); ++i)
    if (Component* c = active_[i]) {
      c->updateSlot_ = static_cast<int>(w);
      active_[w++] = c;
    }
  active_.resize(w);
  activeHoles_ = 0;
}

void Runtime::OnObjectActivityChanged(Object* o, bool nowActive) {
  // During construction nothing is activated here; AwakenTree does it once the tree is complete.
  // Only this object's own components are handled, not its children's.
  if (constructionDepth_ > 0) return;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (nowActive)
      ActivateComponent(c);
    else
      LeaveEnabled(c, true);
  }
}

void Runtime::Destroy(Object* obj) {
  if (!obj || obj->destroyQueued_ || obj->dying_) return;
  // The flag makes a repeated request do nothing. The object stays alive until FlushDestroyQueue
  // at the end of Step.
  obj->destroyQueued_ = true;
  destroyQueue_.emplace_back(obj);
}

void Runtime::Destroy(Component* c) {
  if (!c || c->destroyQueued_ || c->dying_) return;
  c->destroyQueued_ = true;
  destroyComponentQueue_.emplace_back(c);
}

void Runtime::DestroyImmediate(Object* obj) {
  if (obj) DestroyNow(obj);
}
void Runtime::DestroyImmediate(Component* c) {
  if (c) DestroyComponentNow(c);
}

void Runtime::DestroyNow(Object* o) {
  if (o->dying_) return;
  // Each pass covers the whole subtree before the next begins. Marking comes first so that hooks
  // run by the later passes can't activate anything in it, and a nested DestroyNow on any part
  // returns at once. All OnDisable calls thus precede the first OnDestroy, and memory is freed
  // only after the last hook.
  MarkDying(o);
  DisableTree(o);
  DestroyTreeComponents(o);
  // Detach from the hierarchy, then free the whole subtree.
  if (Transform* p = o->transform_.parent_) {
    auto& v = p->children_;
    auto it = std::find(v.begin(), v.end(), &o->transform_);
    if (it != v.end()) v.erase(it);
    o->transform_.parent_ = nullptr;
  } else {
    UnregisterRoot(o);
  }
  FreeTree(o);
}

void Runtime::MarkDying(Object* o) {
  o->dying_ = true;
  for (Transform* c : o->transform_.children_) MarkDying(&c->GameObject());
}

void Runtime::DisableTree(Object* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) LeaveEnabled(o->components_[i].get(), true);
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) DisableTree(&o->transform_.children_[i]->GameObject());
}

void Runtime::DestroyTreeComponents(Object* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    StopRoutinesOf(c);
    // OnDestroy pairs with Awake: a component that never awoke doesn't get it. The dying flag goes
    // up first so the hook can't be entered twice.
    if (c->awoken_ && !c->dying_) {
      c->dying_ = true;
      Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    c->dying_ = true;
    // Cleared after the hook, so weak references to the component still work during its own
    // OnDestroy.
    c->life_->alive = false;
  }
  for (size_t i = 0; i < o->transform_.children_.size(); ++i)
    DestroyTreeComponents(&o->transform_.children_[i]->GameObject());
}

void Runtime::FreeTree(Object* o) {
  o->life_->alive = false;
  for (Transform* c : o->transform_.children_) {
    // Links are cut in both directions before anything is deleted, so no object is deleted while
    // still pointing at a freed parent or child.
    c->parent_ = nullptr;
    FreeTree(&c->GameObject());
  }
  o->transform_.children_.clear();
  delete o;
}

void Runtime::DestroyComponentNow(Component* c) {
  if (c->dying_) return;
  LeaveEnabled(c, true);
  c->dying_ = true;
  if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->life_->alive = false;
  // Searched only now, because OnDisable and OnDestroy may have changed the list and moved the
  // component.
  auto& v = c->object_->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == c) {
      v.erase(it);  // deletes the component
      break;
    }
}

void Runtime::FlushDestroyQueue() {
  // Index loops: OnDestroy may ask for more destruction, handled in the same pass.
  for (size_t i = 0; i < destroyComponentQueue_.size(); ++i)
    if (Component* c = destroyComponentQueue_[i].Get()) DestroyComponentNow(c);
  destroyComponentQueue_.clear();
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (Object* o = destroyQueue_[i].Get()) DestroyNow(o);
    // Drained after every object, so components queued by its OnDestroy go before the next object
    // does.
    for (size_t j = 0; j < destroyComponentQueue_.size(); ++j)
      if (Component* c = destroyComponentQueue_[j].Get()) DestroyComponentNow(c);
    destroyComponentQueue_.clear();
  }
  destroyQueue_.clear();
}

void Runtime::KeepAcrossLoads(Object* obj) {
  if (!obj) return;
  // The whole tree moves, since a scene lists only roots; a child can't change scene alone.
  // UnloadSceneAsync never picks the persistent scene.
  Object* root = &obj->transform_.Root()->GameObject();
  MoveObjectToScene(root, persistent_);
}

void Runtime::MoveObjectToScene(Object* rootObj, Scene* scene) {
  if (!rootObj || !scene || rootObj->Parent() || rootObj->scene_ == scene) return;
  UnregisterRoot(rootObj);
  RegisterRoot(rootObj, scene);
  struct Walk {
    static void Set(Object& o, Scene* s) {
      o.scene_ = s;
      for (Transform* c : o.GetTransform().Children()) Set(c->GameObject(), s);
    }
  };
  // Every descendant keeps its own scene_ pointer, so changing the root alone would leave the rest
  // pointing at a scene that may be unloaded.
  Walk::Set(*rootObj, scene);
}

// ----------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string_view name, SceneBuilder build) {
  if (HasRegisteredScene(name)) throw std::logic_error("Scene already registered: " + std::string(name));
  sceneBuilders_.emplace(std::string(name), std::move(build));
}

bool Runtime::HasRegisteredScene(std::string_view name) const {
  return sceneBuilders_.find(name) != sceneBuilders_.end();
}

bool Runtime::LoadSceneAdditive(std::string_view name) {
  if (!HasRegisteredScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return false;
  }
  // Only queued: the scene is built when the next ProcessSceneQueue runs. The same name queued
  // twice builds two scenes.
  loadQueue_.emplace_back(name);
  return true;
}

Scene* Runtime::LoadSceneNow(std::string_view name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::string(name), nextSceneHandle_++)));
  Scene* s = scenes_.back().get();
  if (!activeScene_) activeScene_ = s;
  // Saved and restored, so a load made from within a builder hands the outer scene back as the
  // target for new roots.
  Scene* previous = buildingScene_;
  buildingScene_ = s;
  ++constructionDepth_;
  try {
    it->second(*s);
  } catch (...) {
    --constructionDepth_;
    buildingScene_ = previous;
    throw;
  }
  --constructionDepth_;
  buildingScene_ = previous;
  // Awake every object of the scene once all of it exists. A root may be
  // destroyed (or moved to another scene) while this runs.
  for (size_t i = 0; i < s->roots_.size(); ++i) {
    Ref<Object> root(s->roots_[i]);
    if (constructionDepth_ == 0) AwakenTree(root.Get());
    // If another root now fills slot i, this one left and the slot must be visited again. With [A,
    // B], A destroying itself gives [B]; i steps back from 0, wraps, and the loop's increment
    // returns it to 0 for B. Raw is compared because Get is null once the root is destroyed.
    // Visiting a root twice does no harm, as awoken and enabled components are skipped.
    if (i < s->roots_.size() && s->roots_[i] != root.Raw()) --i;
  }
  sceneLoaded.Invoke(s->name_);
  return s;
}

bool Runtime::UnloadSceneAsync(std::string_view name) {
  // Scenes already queued are passed over, so with two loaded scenes of one name, two calls unload
  // both.
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->loaded_ && !s->unloadQueued_ && s->name_ == name) {
      s->unloadQueued_ = true;
      unloadQueue_.push_back(s.get());
      return true;
    }
  return false;
}

Scene* Runtime::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->loaded_ && s->name_ == name) return s.get();
  return nullptr;
}

void Runtime::SetActiveScene(Scene* s) {
  if (s && s != persistent_) activeScene_ = s;
}

void Runtime::UnloadNow(Scene* s) {
  // Cleared first, so OnDestroy hooks looking the scene up by name no longer find it or queue it
  // again.
  s->loaded_ = false;
  while (!s->roots_.empty()) DestroyNow(s->roots_.front());
  // Copied because erasing the scene frees its name before the event is sent.
  const std::string name = s->name_;
  if (activeScene_ == s) activeScene_ = nullptr;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == s) {
      scenes_.erase(it);
      break;
    }
  // Falls back to the oldest remaining scene other than the persistent one. If there is none it
  // stays null, and CreateObject makes a scene when it next needs one.
  if (!activeScene_)
    for (auto& other : scenes_)
      if (other.get() != persistent_) {
        activeScene_ = other.get();
        break;
      }
  sceneUnloaded.Invoke(name);
}

void Runtime::ProcessSceneQueue() {
  if (!unloadQueue_.empty()) {
    // Unloads go before loads, so asking for both under one name in the same frame replaces the
    // scene.
    for (size_t i = 0; i < unloadQueue_.size(); ++i) UnloadNow(unloadQueue_[i]);
    unloadQueue_.clear();
  }
  if (!loadQueue_.empty()) {
    // Swapped out so that loads requested by a builder or an Awake go into the emptied queue and
    // wait for the next frame, without disturbing this loop.
    loadingNow_.swap(loadQueue_);
    for (const std::string& name : loadingNow_) {
      try {
        LoadSceneNow(name);
      } catch (const std::exception& e) {
        Log::Error("Scene '" + name + "' failed to load: " + e.what());
      }
    }
    loadingNow_.clear();
  }
}

// ----------------------------------------------------------------- frames

PhaseHook Runtime::AddPhaseHook(FramePhase phase, int priority, std::function<void()> fn) {
  return PhaseHook(this, life_, hooks_.Add(phase, priority, std::move(fn)));
}

void Runtime::RunPendingStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (!c) continue;
    // Cleared before the checks, so a component found disabled here can be queued again by
    // EnterEnabled. Components enabled by a Start are appended and handled in this same loop.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledState_) continue;  // queued again when enabled
    c->started_ = true;
    Guarded(c, "Start", [c] { c->Start(); });
  }
  pendingStart_.clear();
}

void Runtime::UpdateAll(Phase phase, bool paused) {
  // Holes left by disabled components are closed here, once, rather than at
  // every disable (destroying a crowd would otherwise cost n squared).
  if (updateDepth_ == 0) CompactActive();
  // A nested pass, such as SendApplicationPause called from an Update, finds the depth above 0 and
  // doesn't compact, which would move the slots the outer loop is walking.
  ++updateDepth_;
  // Components enabled during the pass sit past n and get their first call in a later pass.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = active_[i];
    if (!c || !c->enabledState_) continue;
    try {
      switch (phase) {
        case Phase::Fixed:
          if (c->started_) c->FixedUpdate();
          break;
        case Phase::Update:
          if (c->started_) c->Update();
          break;
        case Phase::Late:
          if (c->started_) c->LateUpdate();
          break;
        case Phase::Pause:
          // Sent to enabled components even before their Start, unlike the other phases.
          c->OnApplicationPause(paused);
          break;
      }
    } catch (const std::exception& e) {
      Log::Error("A component on '" + c->GameObject().Name() + "' failed: " + e.what());
    } catch (...) {
      Log::Error("A component on '" + c->GameObject().Name() + "' failed");
    }
  }
  --updateDepth_;
}

void Runtime::Step(float realDelta) {
  const CurrentRuntime current(*this);
  if (realDelta < 0) realDelta = 0;
  ++time_.frameCount;
  time_.realtime += realDelta;
  // With a maximum of 0.1 and a timeScale of 0.5, a 2 second hitch moves realtime by 2,
  // unscaledTime by 0.1 and time by 0.05.
  const float unscaled = std::min(realDelta, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.time += time_.deltaTime;

  ProcessSceneQueue();
  RunPendingStarts();

  // Physics steps catch the fixed clock up with the game clock.
  const float fixed = time_.fixedDeltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  // With steps of 0.02 and both clocks at 0, a frame of 0.05 runs two steps, to 0.04; the
  // remaining 0.01 counts towards the next frame. The small slack keeps rounding from delaying a
  // step that is just due.
  while (time_.fixedTime + fixed <= time_.time + 1e-7) {
    if (steps == kMaxPhysicsStepsPerFrame) {
      time_.fixedTime = time_.time;  // too far behind: drop the rest
      break;
    }
    ++steps;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    // Code run within a step reads the step's length as deltaTime; the frame's own value is put
    // back before the variable-rate phases.
    time_.deltaTime = fixed;
    // Components enabled in the previous step get their Start here, before their first
    // FixedUpdate.
    RunPendingStarts();
    UpdateAll(Phase::Fixed);
    hooks_.Run(FramePhase::FixedStep);
    routines_.Resume(WaitKind::FixedStep, time_);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  hooks_.Run(FramePhase::BeforeUpdate);

  RunPendingStarts();
  // Routines started from Update wait for a frame from the next one on.
  routines_.BeginUpdate();
  UpdateAll(Phase::Update);
  routines_.Resume(WaitKind::Frame, time_);
  routines_.EndUpdate();
  hooks_.Run(FramePhase::AfterUpdate);
  UpdateAll(Phase::Late);
  hooks_.Run(FramePhase::Late);
  hooks_.Run(FramePhase::Render);
  routines_.Resume(WaitKind::EndOfFrame, time_);
  // Comes last, so objects queued during the frame still exist for the late and render hooks and
  // for end-of-frame routines.
  FlushDestroyQueue();
}

void Runtime::SendApplicationPause(bool paused) {
  const CurrentRuntime current(*this);
  UpdateAll(Phase::Pause, paused);
}

// --------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component* owner, Routine r) {
  if (!r.Valid()) return {};
  // A null owner is allowed, and so is a disabled component on an active object. On refusal the
  // routine's frame is destroyed with r, having run nothing.
  if (owner && (!owner->object_->activeInHierarchy_ || owner->dying_ || owner->object_->dying_)) {
    Log::Error("Routine couldn't be started because the object '" + owner->object_->name_ + "' is inactive");
    return {};
  }
  return routines_.Start(owner, std::move(r));
}

}  // namespace engine
