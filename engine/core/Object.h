#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Runtime;

// A scene object: a name, an active flag, a layer, a transform and the
// components attached to it. Objects are made and destroyed by the Runtime
// (Object::Create, Runtime::Instantiate, Destroy) and never deleted directly.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A new object under `parent` (or a root of the active scene).
  static Object* Create(std::string_view name, Object* parent = nullptr);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view n) { name_ = n; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }
  Object* Parent() const { return transform_.Parent() ? &transform_.Parent()->GameObject() : nullptr; }
  LifeBlock* Life() const { return life_; }
  // True once Destroy has been asked for (the object lives until the frame ends).
  bool IsDestroying() const { return destroyQueued_ || dying_; }
  Runtime& GetRuntime() const { return *runtime_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDying(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !IsComponentDying(c.get())) out.push_back(t);
  }
  // This object first, then its children depth-first in child order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.Children())
      if (T* t = c->GameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* c : transform_.Children()) c->GameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then each parent up to the root.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->Parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  Object(Runtime& rt, std::string_view name);
  ~Object();
  void Attach(std::unique_ptr<Component> c);
  bool IsComponentDying(const Component* c) const;
  void Reparent(Object* newParent);
  int RootIndex() const;
  void SetRootIndex(int index);
  void RefreshActive(bool parentActive);

  Runtime* runtime_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  LifeBlock* life_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool dying_ = false;
};

}  // namespace engine
