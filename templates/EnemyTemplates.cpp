#include "templates/EnemyTemplates.h"

#include <string>

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/Dog.h"
#include "actors/GuardMelee.h"
#include "actors/GuardRange.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/ParticleSystem.h"
#include "templates/ActorTemplates.h"
#include "templates/CombatTemplates.h"
#include "templates/ParticleParts.h"
#include "templates/SightTemplates.h"

namespace Ombrel {
namespace {

using engine::Color;
using engine::Object;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;
using Weapon = CharacterRigs::Weapon;

// How fast each kind moves, world units per second. The player walks at 3
// and runs at 8: a patrol walks slower than he sneaks, and no chaser
// outruns him, so he can get away from a chase or stand and fight.
struct Speeds {
  float walk, run, turn;
};
constexpr Speeds kMeleeSpeeds{1.8f, 5.0f, 0.35f};
constexpr Speeds kRangedSpeeds{1.8f, 4.5f, 0.35f};
constexpr Speeds kDogSpeeds{2.2f, 6.5f, 0.45f};

// The navigation agent of a character of `radius`, turning quickly towards
// where it goes.
void AddAgent(Object& root, float radius) {
  auto* agent = root.AddComponent<engine::NavAgent>();
  agent->radius = radius;
  agent->height = 1.7f;
  agent->angularSpeed = 540;
}

void AddActor(Object& root, const Speeds& s) {
  auto* actor = root.AddComponent<Items::Actor>();
  actor->walkSpeed = s.walk;
  actor->runSpeed = s.run;
  actor->turnRate = s.turn;
}

// A guard's body, rig, animator, shadow, agent and sight.
void GuardBody(Object& root, Weapon weapon, const CharacterRigs::HumanoidLook& look, const SightLook& sight) {
  AddCharacterBody(root, 0.35f, 1.7f);
  CharacterRigs::BuildHumanoid(root, weapon, look);
  auto* animator = root.AddComponent<Actors::SimpleAnimator>();
  animator->states = CharacterRigs::HumanoidStates(weapon);
  animator->mixDuration = CharacterRigs::kMixDuration;
  AddCharacterShadow(root, 1.1f);
  AddAgent(root, 0.35f);
  AddSight(root, sight);
}

void BuildGuardMelee(Object& root) {
  auto* guard = root.AddComponent<Actors::GuardMelee>();
  CharacterRigs::HumanoidLook look;  // a red uniform, dark trousers
  look.body = Color(0.82f, 0.22f, 0.2f, 1);
  look.legs = Color(0.22f, 0.18f, 0.18f, 1);
  GuardBody(root, Weapon::Baton, look, SightLook::MeleeGuard());
  AddActor(root, kMeleeSpeeds);
  guard->heyClip = SoundRecipes::Get("guard_shout");
  guard->swingClip = SoundRecipes::Get("melee_swing");
  guard->characterHitClip = SoundRecipes::Get("melee_hit");
}

void BuildGuardRange(Object& root) {
  auto* guard = root.AddComponent<Actors::GuardRange>();
  CharacterRigs::HumanoidLook look;  // an olive jacket, a dark cap band
  look.body = Color(0.42f, 0.5f, 0.24f, 1);
  look.legs = Color(0.2f, 0.2f, 0.17f, 1);
  look.accent = Color(0.1f, 0.1f, 0.09f, 1);
  GuardBody(root, Weapon::Pistol, look, SightLook::RangedGuard());
  AddActor(root, kRangedSpeeds);
  // The pistol is held straight ahead in the aim pose, as the player's.
  root.AddComponent<Actors::Aim>()->forwardAngleDrift = 0;
  Object* pistol = Object::Create("MarkerPistol", &root);
  pistol->GetTransform().SetLocalPosition(Vec3(0.12f, 1.42f, 0.95f));
  guard->markerPistol = pistol;
  Object* line = Object::Create("MarkerLine", &root);
  line->GetTransform().SetLocalPosition(Vec3(0, 0, 0.45f));
  guard->markerLine = line;
  Object* tip = Object::Create("PistolTip", &root);
  tip->GetTransform().SetLocalPosition(Vec3(0.29f, 1.42f, 0.92f));
  guard->bulletShootMuzzle = AddMuzzleFlash(*tip);
  guard->heyClip = SoundRecipes::Get("guard_shout");
  guard->shootClip = SoundRecipes::Get("pistol_shot");
}

void BuildDog(Object& root, const char* route) {
  auto* dog = root.AddComponent<Actors::Dog>();
  // The body is as tall as a man's chest, though the dog is not: shots fly
  // flat at chest height and must strike it.
  AddCharacterBody(root, 0.32f, 1.6f);
  CharacterRigs::BuildDog(root, Color(0.55f, 0.38f, 0.24f, 1), Color(0.2f, 0.14f, 0.1f, 1));
  auto* animator = root.AddComponent<Actors::SimpleAnimator>();
  animator->states = CharacterRigs::DogStates();
  animator->mixDuration = CharacterRigs::kMixDuration;
  AddCharacterShadow(root, 0.9f);
  AddAgent(root, 0.32f);
  AddSight(root, SightLook::Dog());
  AddActor(root, kDogSpeeds);
  dog->attackRange = 4.5f;  // as far as it sees
  dog->attackDistance = 5;
  dog->attackLockOnTargetDuration = 0.5f;
  dog->attackChargeDuration = 1;
  dog->attackLeapDuration = 1;
  dog->waypointID = route;
  dog->barkClip = SoundRecipes::Get("dog_bark");
  dog->leapClip = SoundRecipes::Get("dog_leap");
}

// A baton striking home: a white flash and a spray of sparks, given back
// when it has played.
void BuildMeleeHit(Object& root) {
  ParticleSystem* flash = AddBurst(root, "Flash", 1, Vec2(0.1f, 0.1f), Vec2(0, 0), Vec2(1.1f, 1.1f),
                                   Color(1, 1, 0.9f, 1), Color(1, 0.95f, 0.8f, 1));
  flash->SetSprite(GameTextures::Sparkle().get());
  flash->settings.sizeOverLifetimeEnd = 0.3f;
  ParticleSystem* sparks = AddBurst(root, "Sparks", 16, Vec2(0.15f, 0.3f), Vec2(3, 6), Vec2(0.05f, 0.08f),
                                    Color(1, 0.9f, 0.5f, 1), Color(1, 1, 0.9f, 1));
  sparks->settings.gravity = 4;
  sparks->settings.renderMode = ParticleSystem::RenderMode::Stretched;
  sparks->settings.lengthScale = 0.03f;
  MakePooledOneShot(root, 0.5f);
}

// A guard falling dead: a ring of dust rising off the floor around him.
void BuildDeathPuff(Object& root) {
  ParticleSystem* dust = AddBurst(root, "Dust", 14, Vec2(0.6f, 1.0f), Vec2(0.6f, 1.6f), Vec2(0.35f, 0.6f),
                                  Color(0.75f, 0.71f, 0.64f, 0.6f), Color(0.62f, 0.58f, 0.52f, 0.5f));
  dust->GetTransform().SetLocalPosition(Vec3(0, 0.15f, 0));
  dust->SetSprite(GameTextures::SoftDot().get());
  dust->settings.shape = ParticleSystem::Shape::Circle;
  dust->settings.shapeRadius = 0.5f;
  dust->settings.sizeOverLifetimeEnd = 2.4f;
  dust->settings.velocityOverLifetime = Vec3(0, 0.4f, 0);
  MakePooledOneShot(root, 1.1f);
}

}  // namespace

void RegisterEnemyTemplates() {
  engine::Resources::Register("Items/GuardMelee", BuildGuardMelee);
  engine::Resources::Register("Items/GuardRange", BuildGuardRange);
  engine::Resources::Register("Items/Dog", [](Object& root) { BuildDog(root, "dog_route"); });
  engine::Resources::Register("Items/Dog2", [](Object& root) { BuildDog(root, "dog_route_2"); });
  engine::Resources::Register("Pooled/guard_melee_attack", BuildMeleeHit);
  engine::Resources::Register("Pooled/guard_death_1", BuildDeathPuff);
}

}  // namespace Ombrel
