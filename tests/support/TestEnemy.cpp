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
#include "templates/ActorTemplates.h"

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
      Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
      root.GetComponent<engine::RigidBody>()->SetUseGravity(false);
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
