#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace Mirel {

// Base of the application-wide components: one live instance per Runtime,
// kept across scene loads (each Runtime running a game has its own). A subclass names itself for template lookup:
//   class AudioManager : public Mirel::Singleton<AudioManager> {
//    public: static constexpr std::string_view TypeName = "Mirel.AudioManager"; ...
// and, if it overrides Awake, starts it with `if (!RegisterSingleton()) return;`.
template <typename T>
class Singleton : public engine::Component {
 public:
  // The live instance, found or made on first use: from the template
  // "Singletons/<TypeName>", else an existing one in the loaded scenes, else
  // a new object named after the class.
  static T* Instance() {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::Ref<T>& instance = instance_.In(rt);
    if (T* t = instance.Get()) return t;
    const std::string path = "Singletons/" + std::string(T::TypeName);
    if (const engine::Template* tpl = engine::Resources::Load(path)) {
      engine::Object* o = rt.Instantiate(*tpl);
      if (T* c = o->GetComponentInChildren<T>(true)) {
        instance = c;
        rt.KeepAcrossLoads(o);
        return c;
      }
    }
    if (T* found = rt.FindComponent<T>()) {
      instance = found;
      rt.KeepAcrossLoads(&found->GameObject());
      return found;
    }
    engine::Object* o = rt.CreateObject(ShortName());
    T* c = o->AddComponent<T>();
    instance = c;
    rt.KeepAcrossLoads(o);
    return c;
  }
  // Whether the current Runtime has a live instance (false with none running).
  static bool HasInstance() {
    const engine::Ref<T>* instance = instance_.Find();
    return instance && *instance;
  }
  static std::string_view ShortName() {
    const std::string_view full = T::TypeName;
    const size_t dot = full.find_last_of('.');
    return dot == std::string_view::npos ? full : full.substr(dot + 1);
  }

  void Awake() override { RegisterSingleton(); }

 protected:
  // False (and the whole object on its way out) when another live instance
  // exists; otherwise this one is registered and kept across scene loads.
  bool RegisterSingleton() {
    T* self = static_cast<T*>(this);
    engine::Ref<T>& instance = instance_.In(GetRuntime());
    if (T* other = instance.Get(); other && other != self) {
      GetRuntime().Destroy(&GameObject());
      return false;
    }
    instance = self;
    GetRuntime().KeepAcrossLoads(&GameObject());
    return true;
  }

 private:
  inline static engine::PerRuntime<engine::Ref<T>> instance_;
};

}  // namespace Mirel
