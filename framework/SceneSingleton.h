#pragma once
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"

namespace Mirel {

// Base of the per-scene components: at most one registered instance per
// Runtime, living and dying with its scene. Instance never searches or creates. A subclass
// that overrides Awake starts it with RegisterSceneSingleton(); one that
// overrides OnDestroy calls SceneSingleton::OnDestroy().
template <typename T>
class SceneSingleton : public engine::Component {
 public:
  // The current Runtime's instance; null when none is registered or no
  // Runtime is running.
  static T* Instance() {
    const engine::Ref<T>* instance = instance_.Find();
    return instance ? instance->Get() : nullptr;
  }

  void Awake() override { RegisterSceneSingleton(); }
  void OnDestroy() override {
    engine::Ref<T>& instance = instance_.In(GetRuntime());
    if (instance.Get() == static_cast<T*>(this)) instance.Reset();
  }

 protected:
  // The newcomer is neither registered nor destroyed when one lives already.
  bool RegisterSceneSingleton() {
    engine::Ref<T>& instance = instance_.In(GetRuntime());
    if (instance) {
      if (instance.Get() == static_cast<T*>(this)) return true;
      engine::Log::Error("Only one scene singleton instance can exist.");
      return false;
    }
    instance = static_cast<T*>(this);
    return true;
  }

 private:
  inline static engine::PerRuntime<engine::Ref<T>> instance_;
};

}  // namespace Mirel
