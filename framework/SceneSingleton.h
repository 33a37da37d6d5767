#pragma once
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Mirel {

// Base of the per-scene components: at most one registered instance, living
// and dying with its scene. Instance never searches or creates. A subclass
// that overrides Awake starts it with RegisterSceneSingleton(); one that
// overrides OnDestroy calls SceneSingleton::OnDestroy().
template <typename T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return instance_.Get(); }

  void Awake() override { RegisterSceneSingleton(); }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
  }

 protected:
  // The newcomer is neither registered nor destroyed when one lives already.
  bool RegisterSceneSingleton() {
    if (instance_) {
      if (instance_.Get() == static_cast<T*>(this)) return true;
      engine::Log::Error("Only one scene singleton instance can exist.");
      return false;
    }
    instance_ = static_cast<T*>(this);
    return true;
  }

 private:
  inline static engine::Ref<T> instance_;
};

}  // namespace Mirel
