#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CurrentRuntime.h"
#include "engine/core/Event.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Object.h"
#include "engine/core/PhaseHook.h"
#include "engine/core/PhaseHooks.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"

namespace engine {

class Object;
class Component;
struct Template;

// Owns every scene, object and component, and drives them frame by frame.
// One Runtime is current at a time (the program's, or a test's): the newest;
// when it goes, the newest of those left becomes current again. A Runtime
// is current while it runs a frame or a pause call, and while a
// CurrentRuntime names it, so several can run side by side on one thread. What is
// registered with a Runtime (templates, scenes, its systems' settings such
// as the physics layers) is its own and goes with it.
//
// One frame (Step):
//   1. scene unloads asked for last frame, then scene loads
//   2. Start of components that have not started
//   3. physics steps (0 to 8, at the fixed step): FixedUpdate, then the
//      FixedStep hooks (the physics world steps and sends trigger calls), then
//      routines waiting for the step
//   4. BeforeUpdate hooks (interpolated body poses)
//   5. Start of components enabled since, Update, then routines waiting for
//      a frame or for time
//   6. AfterUpdate hooks (navigation agents)
//   7. LateUpdate, then the Late hooks (interface input, tweens, animation,
//      camera rig)
//   8. Render hooks
//   9. routines waiting for the end of the frame
//  10. destruction of everything Destroy was asked for this frame
// FramePhase.h lists the engine's hook priorities.
//
// The Runtime owns the objects, components and scenes and runs the frame
// over them; its systems (SystemRegistry), frame-phase hooks (PhaseHooks),
// routines (RoutineScheduler) and which Runtime is current (CurrentRuntime)
// are classes of their own that it holds.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // --- objects ---
  Object* CreateObject(std::string_view name, Object* parent = nullptr);
  // A new copy of the template, under `parent` or a root of the active scene.
  Object* Instantiate(const Template& t, Object* parent = nullptr);
  // Deferred to the end of the frame; the object and its children go, with
  // OnDisable then OnDestroy on each of their components.
  void Destroy(Object* obj);
  void Destroy(Component* c);
  void DestroyImmediate(Object* obj);
  void DestroyImmediate(Component* c);
  // Keeps a root object (or the root above it) alive across scene unloads.
  void KeepAcrossLoads(Object* obj);
  void MoveObjectToScene(Object* rootObj, Scene* scene);

  template <typename T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& s : scenes_)
      for (Object* o : s->RootObjects())
        if (T* t = o->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // --- templates (see Resources) ---
  TemplateRegistry& Templates() { return templates_; }
  const TemplateRegistry& Templates() const { return templates_; }

  // --- scenes ---
  using SceneBuilder = std::function<void(Scene&)>;
  // Throws std::logic_error when the name is taken.
  void RegisterScene(std::string_view name, SceneBuilder build);
  bool HasRegisteredScene(std::string_view name) const;
  // Loads next to what is loaded, at the start of the next frame (or now with
  // LoadSceneNow). Returns false when no scene of that name is registered.
  bool LoadSceneAdditive(std::string_view name);
  Scene* LoadSceneNow(std::string_view name);
  // Unloads the first loaded scene of that name at the start of the next
  // frame, before any load; false if none is loaded.
  bool UnloadSceneAsync(std::string_view name);
  Scene* GetSceneByName(std::string_view name) const;
  bool IsSceneLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* s);
  Scene* PersistentScene() const { return persistent_; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  Event<const std::string&> sceneLoaded;
  Event<const std::string&> sceneUnloaded;

  // --- frames ---
  // Runs one frame that lasted `realDelta` seconds of real time.
  void Step(float realDelta);
  void SendApplicationPause(bool paused);
  TimeState& Clock() { return time_; }

  // Systems hook into the frame here: `fn` runs at every `phase`, after the
  // hooks of lower priority and of equal priority added before it. A hook
  // added while a phase runs takes part from the next phase that runs; one
  // removed (by its handle) while a phase runs is skipped from then on. A
  // hook that throws is logged and the frame goes on.
  [[nodiscard]] PhaseHook AddPhaseHook(FramePhase phase, int priority, std::function<void()> fn);

  // --- systems ---
  // The system of type T (a RuntimeSystem with a constructor taking Runtime&),
  // made on first use.
  // Finding one is an index into a table.
  template <typename T>
  T& GetSystem() {
    if (T* found = FindSystem<T>()) return *found;
    auto sys = std::make_unique<T>(*this);  // may make other systems first
    T& ref = *sys;
    AdoptSystem(detail::SystemSlot<T>(), std::move(sys));
    return ref;
  }
  template <typename T>
  T* FindSystem() const {
    return static_cast<T*>(SystemAt(detail::SystemSlot<T>()));
  }
  // The system in a slot (from detail::NextSystemSlot), or null; and
  // handing one over for a slot that is empty (PerRuntime's values).
  RuntimeSystem* SystemAt(size_t slot) const { return systems_.At(slot); }
  void AdoptSystem(size_t slot, std::unique_ptr<RuntimeSystem> sys) { systems_.Adopt(slot, std::move(sys)); }

  // --- routines ---
  // None (and an error line) when the owner's object is inactive or going.
  RoutineHandle StartRoutine(Component* owner, Routine r);
  void StopRoutine(RoutineHandle h) { routines_.Stop(h); }
  void StopRoutinesOf(const Component* owner) { routines_.StopOf(owner); }
  size_t RunningRoutineCount() const { return routines_.RunningCount(); }

 private:
  friend class Object;
  friend class Component;
  friend class PhaseHook;
  void RemovePhaseHook(uint32_t id) { hooks_.Remove(id); }
  void RegisterRoot(Object* o, Scene* s);
  void UnregisterRoot(Object* o);
  void AwakenTree(Object* o);
  void ActivateComponent(Component* c);  // Awake/OnEnable if now active
  void EnterEnabled(Component* c);
  void LeaveEnabled(Component* c, bool stopRoutines);
  void OnObjectActivityChanged(Object* o, bool nowActive);
  void DestroyNow(Object* o);
  void DestroyComponentNow(Component* c);
  void DisableTree(Object* o);
  static void MarkDying(Object* o);
  void DestroyTreeComponents(Object* o);
  void FreeTree(Object* o);
  void RunPendingStarts();
  enum class Phase { Fixed, Update, Late, Pause };
  void UpdateAll(Phase phase, bool paused = false);
  void CompactActive();
  void ProcessSceneQueue();
  void FlushDestroyQueue();
  void UnloadNow(Scene* s);

  LifeBlock* life_;  // for the phase hook handles
  PhaseHooks hooks_;
  SystemRegistry systems_;
  TemplateRegistry templates_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  TimeState time_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* activeScene_ = nullptr;
  Scene* buildingScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<std::string> loadQueue_;
  std::vector<Scene*> unloadQueue_;

  int constructionDepth_ = 0;
  std::vector<Component*> active_;  // components in the enabled state
  size_t activeHoles_ = 0;
  int updateDepth_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<std::string> loadingNow_;

  RoutineScheduler routines_;
};

// Shorthands for the current Runtime.
inline void Destroy(Object* o) { Runtime::Current().Destroy(o); }
inline void Destroy(Component* c) { Runtime::Current().Destroy(c); }
inline void DestroyImmediate(Object* o) { Runtime::Current().DestroyImmediate(o); }
inline Object* Instantiate(const Template& t, Object* parent = nullptr) {
  return Runtime::Current().Instantiate(t, parent);
}

}  // namespace engine
