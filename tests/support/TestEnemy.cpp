/*
 * Builds a humanoid character for tests, either as a plain instance in a Runtime or as an item
 * spawned by a stage. Both paths register a template with Resources the first time it is needed,
 * share one builder for the body, rig and components, and hand back the Actor of the new object.
 * The role matters on the stage path alone, where it picks the template name and the marks put on
 * the actor.
 */
#include "support/TestEnemy.h"

#include <string>

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"
#include "stage/Stage.h"
#include "templates/ActorTemplates.h"

namespace testing_support {

using Ombrel::CharacterRigs;

// Health is polled rather than acted on when damage lands, so the kill comes with this component's
// next update. The IsDead check keeps Kill from being called again on later updates.
void TestEnemy::Update() {
  auto* actor = GetComponent<Ombrel::Items::Actor>();
  if (actor && !actor->IsDead() && actor->GetSV(Ombrel::Items::StatValue::Health) <= 0) actor->Kill();
}

namespace {

void BuildEnemy(engine::Object& root) {
  Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
  // The body has to be added before this, since its RigidBody is used here unchecked. Without
  // gravity the character needs no floor to keep its height.
  root.GetComponent<engine::RigidBody>()->SetUseGravity(false);
  CharacterRigs::HumanoidLook look;
  look.body = engine::Color(0.8f, 0.2f, 0.2f, 1);
  CharacterRigs::BuildHumanoid(root, CharacterRigs::Weapon::Baton, look);
  auto* animator = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
  animator->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Baton);
  animator->mixDuration = CharacterRigs::kMixDuration;
  root.AddComponent<Ombrel::Items::Actor>();
  root.AddComponent<TestEnemy>();
}

}  // namespace

Ombrel::Items::Actor* MakeTestEnemy(engine::Runtime& rt, const engine::Vec3& position, float yaw) {
  constexpr const char* kPath = "Tests/Enemy";
  if (!engine::Resources::Has(kPath)) engine::Resources::Register(kPath, BuildEnemy);
  engine::Object* o = rt.Instantiate(*engine::Resources::Load(kPath));
  o->GetTransform().SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));
  return o->GetComponent<Ombrel::Items::Actor>();
}

Ombrel::Items::Actor* SpawnTestEnemy(Plexa::Stage& stage, const engine::Vec3& position, float yaw, TestRole role) {
  static const char* const kNames[] = {"TestEnemy", "TestAlly", "TestPassive"};
  // Indexed by the enum's value, so the names must stay in the order of TestRole: Ally is 1 and
  // gives "TestAlly".
  const std::string name = kNames[static_cast<int>(role)];
  if (!engine::Resources::Has("Items/" + name))
    engine::Resources::Register("Items/" + name, [role](engine::Object& root) {
      root.AddComponent<Plexa::Item>();
      BuildEnemy(root);
      // The Actor exists only once BuildEnemy has run, so the marks come last; the Enemy role gets
      // neither.
      auto* actor = root.GetComponent<Ombrel::Items::Actor>();
      if (role == TestRole::Ally) actor->MarkAlly();
      if (role == TestRole::Passive) actor->isPassive = true;
    });
  Plexa::Item* item = stage.SpawnItem(name, "", position, engine::math::Euler(0, yaw, 0), engine::Vec3(1), "",
                                      Plexa::ItemInstantiator::Func());
  return item->GetComponent<Ombrel::Items::Actor>();
}

}  // namespace testing_support
