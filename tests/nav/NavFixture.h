#pragma once
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace nav_test {

// A box of level geometry (or, on another layer, something that is not).
inline engine::Object* Box(const char* name, const engine::Vec3& centre, const engine::Vec3& size,
                           int layer = engine::Layers::Default) {
  engine::Object* o = engine::Object::Create(name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(centre);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  return o;
}

}  // namespace nav_test
