#pragma once
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace physics_test {

using engine::Object;
using engine::Vec3;

// Builders for small physics scenes.
inline Object* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = engine::Layers::Default,
                   bool trigger = false) {
  Object* o = Object::Create(name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(pos);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return o;
}

// A floor slab whose top face lies in y = 0.
inline Object* Floor(float halfSize = 50) { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(halfSize * 2, 1, halfSize * 2)); }

// An upright character body: a capsule standing on y = 0 that only turns
// about the vertical axis.
inline Object* Character(const std::string& name, const Vec3& feet, int layer = engine::Layers::Actor) {
  Object* o = Object::Create(name);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(feet);
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter(Vec3(0, 0.9f, 0));
  auto* rb = o->AddComponent<engine::RigidBody>();
  rb->SetConstraints(engine::BodyConstraints::FreezeRotationX | engine::BodyConstraints::FreezeRotationZ);
  return o;
}

}  // namespace physics_test
