/*
 * Keeps an object's links, scene and active flags in step. Attach and SetActive store the new
 * state before the Runtime is told, and RefreshActive passes the cached activeInHierarchy_ down
 * from parent to child.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

Object::Object(Runtime& rt, std::string_view name)
    : runtime_(&rt), name_(name), transform_(*this), life_(LifeBlock::Make()) {}

Object::~Object() {
  // Components go first, while the object's transform and life block still exist for their
  // destructors.
  components_.clear();
  life_->alive = false;
  life_->Release();
}

Object* Object::Create(std::string_view name, Object* parent) { return Runtime::Current().CreateObject(name, parent); }

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // While constructionDepth_ is above 0 the component is stored but not activated here.
  if (runtime_->constructionDepth_ == 0 && !dying_) runtime_->ActivateComponent(raw);
}

bool Object::IsComponentDying(const Component* c) const { return c->dying_; }

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Object* p = Parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend only on this flag and their own, so an unchanged value ends the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!dying_) runtime_->OnObjectActivityChanged(this, now);
  // Index loop: callbacks may change the child list.
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->GameObject().RefreshActive(activeInHierarchy_);
}


// newParent must not lie inside this object's own subtree, because the scene walk below follows
// the child links down.
void Object::Reparent(Object* newParent) {
  Transform* old = transform_.parent_;
  if (old) {
    auto& v = old->children_;
    v.erase(std::find(v.begin(), v.end(), &transform_));
  } else {
    runtime_->UnregisterRoot(this);
  }
  // An object that becomes a root keeps its scene; under a parent it takes the parent's.
  Scene* targetScene = scene_;
  if (newParent) {
    transform_.parent_ = &newParent->transform_;
    newParent->transform_.children_.push_back(&transform_);
    targetScene = newParent->scene_;
  } else {
    transform_.parent_ = nullptr;
    runtime_->RegisterRoot(this, scene_);
  }
  struct Walk {
    static void Set(Object& o, Scene* s) {
      o.scene_ = s;
      for (Transform* c : o.transform_.children_) Set(c->GameObject(), s);
    }
  };
  // The whole subtree gets its scene before RefreshActive, which may run callbacks that look at
  // it.
  Walk::Set(*this, targetScene);
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int Object::RootIndex() const {
  if (!scene_) return 0;
  const auto& r = scene_->roots_;
  // An object that is not a root is not found, which gives the number of roots.
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void Object::SetRootIndex(int index) {
  if (!scene_) return;
  auto& r = scene_->roots_;
  auto it = std::find(r.begin(), r.end(), this);
  if (it == r.end()) return;
  r.erase(it);
  // Clamped after the erase, so with roots A, B, C moving A to 5 gives index 2 and the order B, C,
  // A.
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, this);
}

}  // namespace engine
