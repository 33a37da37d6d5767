#include "support/TestEnemy.h"

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"

namespace testing_support {

using Ombrel::CharacterRigs;

void TestEnemy::Update() {
  auto* actor = GetComponent<Ombrel::Items::Actor>();
  if (actor && !actor->IsDead() && actor->GetSV(Ombrel::Items::StatValue::Health) <= 0) actor->Kill();
}

Ombrel::Items::Actor* MakeTestEnemy(engine::Runtime& rt, const engine::Vec3& position, float yaw) {
  constexpr const char* kPath = "Tests/Enemy";
  if (!engine::Resources::Has(kPath))
    engine::Resources::Register(kPath, [](engine::Object& root) {
      root.SetLayer(engine::Layers::Actor);
      auto* rb = root.AddComponent<engine::RigidBody>();
      rb->SetMass(70);
      rb->SetUseGravity(false);
      auto* capsule = root.AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(0.35f);
      capsule->SetHeight(1.7f);
      capsule->SetCenter(engine::Vec3(0, 0.85f, 0));
      CharacterRigs::HumanoidLook look;
      look.body = engine::Color(0.8f, 0.2f, 0.2f, 1);
      CharacterRigs::BuildHumanoid(root, CharacterRigs::Weapon::Baton, look);
      auto* animator = root.AddComponent<Ombrel::Items::SimpleAnimator>();
      animator->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Baton);
      animator->mixDuration = CharacterRigs::kMixDuration;
      root.AddComponent<Ombrel::Items::Actor>();
      root.AddComponent<TestEnemy>();
    });
  engine::Object* o = rt.Instantiate(*engine::Resources::Load(kPath));
  o->GetTransform().SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));
  return o->GetComponent<Ombrel::Items::Actor>();
}

}  // namespace testing_support
