/*
 * Turns a template name into a live item under a given parent, and offers that function to stages
 * as one shared callable.
 */
#include "stage/ItemInstantiator.h"

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "stage/Item.h"

namespace Plexa {

Item* ItemInstantiator::Instantiate(const std::string& templateName, engine::Transform& parent) {
  const std::string path = std::string(TemplatePath) + templateName;
  const engine::Template* t = engine::Resources::Load(path);
  if (!t) throw std::runtime_error("there is no item template '" + path + "'");
  engine::Runtime& rt = parent.GameObject().GetRuntime();
  engine::Object* obj = rt.Instantiate(*t, &parent.GameObject());
  Item* item = obj->GetComponent<Item>();
  if (!item) {
    // The new object already hangs under the parent, so it is removed before the throw; otherwise
    // a failed call would leave a stray child there.
    rt.DestroyImmediate(obj);
    throw std::runtime_error("the item template '" + path + "' has no Item component");
  }
  return item;
}

const Stage::InstantiateFunc& ItemInstantiator::Func() {
  // The static lives until the program ends, so callers may keep the returned reference.
  static const Stage::InstantiateFunc f = &ItemInstantiator::Instantiate;
  return f;
}

}  // namespace Plexa
