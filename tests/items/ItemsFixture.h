#pragma once
// A stage that spawns the level geometry templates by name, the way the game
// builds a level, plus a walker body for the blocking tests.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/ItemTemplates.h"

namespace items_test {

using engine::Vec2;
using engine::Vec3;

// 1 / sin(50 degrees): one unit on screen along z.
inline const float kZUnit = 1.0f / std::sin(50.0f * engine::math::Deg2Rad);

class ItemsFixture : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Plexa::Stage* stage = nullptr;
  Plexa::Stage::InstantiateFunc instantiate;

  void SetUp() override {
    Ombrel::RegisterItemTemplates();
    stage = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    instantiate = [](const std::string& name, engine::Transform& parent) -> Plexa::Item* {
      const engine::Template* t = engine::Resources::Load("Items/" + name);
      if (!t) throw std::runtime_error("no template " + name);
      engine::Object* o = parent.GameObject().GetRuntime().Instantiate(*t, &parent.GameObject());
      return o->GetComponent<Plexa::Item>();
    };
  }

  template <class T>
  T* Spawn(const std::string& name, const std::string& payload, const Vec3& position = Vec3(0)) {
    Plexa::Item* item = stage->SpawnItem(name, "", position, engine::Quat(1, 0, 0, 0), Vec3(1), payload, instantiate);
    T* typed = dynamic_cast<T*>(item);
    EXPECT_NE(typed, nullptr) << name;
    return typed;
  }
};

// Keeps asking its body for a horizontal velocity every physics step.
class Walker : public engine::Component {
 public:
  Vec3 velocity{0, 0, 0};
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::RigidBody>();
    rb->SetVelocity(Vec3(velocity.x, rb->Velocity().y, velocity.z));
    rb->SetAngularVelocity(Vec3(0));
  }
};

// An upright capsule body (radius 0.4) standing at `feet`, walking at `velocity`.
inline engine::Object* WalkingBody(const Vec3& feet, const Vec3& velocity) {
  engine::Object* o = engine::Object::Create("Walker");
  o->SetLayer(engine::Layers::Actor);
  o->GetTransform().SetPosition(feet);
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter(Vec3(0, 0.9f, 0));
  auto* rb = o->AddComponent<engine::RigidBody>();
  rb->SetConstraints(engine::BodyConstraints::FreezeRotationX | engine::BodyConstraints::FreezeRotationY |
                     engine::BodyConstraints::FreezeRotationZ);
  o->AddComponent<Walker>()->velocity = velocity;
  return o;
}

}  // namespace items_test
