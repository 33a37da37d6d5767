#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// Base of every behaviour attached to an object. The Runtime calls the hooks
// in this order: Awake (once, when first on an active object), OnEnable,
// Start (once, before the first FixedUpdate or Update), then every frame
// FixedUpdate (per physics step), Update, LateUpdate; OnDisable, OnDestroy.
class Component {
 public:
  Component() : life_(LifeBlock::Make()) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GameObject() const { return *object_; }
  Transform& GetTransform() const { return object_->GetTransform(); }
  Runtime& GetRuntime() const { return object_->GetRuntime(); }
  LifeBlock* Life() const { return life_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool IsDestroying() const { return destroyQueued_ || object_->IsDestroying(); }

  template <typename T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // Runs the routine now up to its first wait; it then resumes between frames
  // until it ends, is stopped, or this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class Object;
  friend class Runtime;
  Object* object_ = nullptr;
  LifeBlock* life_;
  int updateSlot_ = -1;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledState_ = false;  // OnEnable called and OnDisable not yet
  bool destroyQueued_ = false;
  bool dying_ = false;
};

}  // namespace engine
