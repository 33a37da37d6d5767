#include "templates/ActorTemplates.h"

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/FindActor.h"
#include "actors/Global.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "actors/StealthKill.h"
#include "content/rigs/CharacterRigs.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Shadow.h"
#include "stage/Item.h"
#include "templates/CombatTemplates.h"

namespace Ombrel {
namespace {

void BuildPlayer(engine::Object& root) {
  root.AddComponent<Plexa::Item>();
  AddCharacterBody(root, 0.35f, 1.7f);
  CharacterRigs::HumanoidLook look;  // the player's blue
  CharacterRigs::BuildHumanoid(root, CharacterRigs::Weapon::Pistol, look);
  auto* animator = root.AddComponent<Actors::SimpleAnimator>();
  animator->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Pistol);
  animator->mixDuration = CharacterRigs::kMixDuration;
  AddCharacterShadow(root, 1.1f);
  auto* actor = root.AddComponent<Items::Actor>();
  actor->walkSpeed = 3;
  actor->runSpeed = 8;
  root.AddComponent<Actors::FindActor>();
  // The pistol is held straight ahead in the aim pose.
  root.AddComponent<Actors::Aim>()->forwardAngleDrift = 0;
  auto* player = root.AddComponent<Actors::Player>();
  // Shots start at arm's length in the aim pose, a little inside the right
  // hand, so that they fly along the body's forward close to the centre
  // line and strike what the body faces; the flash shows at the pistol.
  engine::Object* muzzle = engine::Object::Create("MarkerPistol", &root);
  muzzle->GetTransform().SetLocalPosition(engine::Vec3(0.12f, 1.42f, 0.95f));
  player->markerPistol = muzzle;
  engine::Object* pistolTip = engine::Object::Create("PistolTip", &root);
  pistolTip->GetTransform().SetLocalPosition(engine::Vec3(0.29f, 1.42f, 0.92f));
  player->shootMuzzleObject = AddMuzzleFlash(*pistolTip);
  player->dustParticleObject = AddRunDust(root);
  player->shootClip = SoundRecipes::Get("pistol_shot");
  // The last clip is never drawn: two steps alternate at random.
  player->runClip = {SoundRecipes::Get("footstep"), SoundRecipes::Get("footstep_2"), SoundRecipes::Get("footstep")};
  // Forgiving: standing about two units behind a guard is close enough.
  root.AddComponent<Actors::StealthKill>()->radius = 1.75f;
}

}  // namespace

void AddCharacterShadow(engine::Object& root, float size) {
  engine::Object* sh = engine::Object::Create("Shadow", &root);
  sh->GetTransform().SetLocalPosition(engine::Vec3(0, 0.01f, 0));
  sh->GetTransform().SetLocalRotation(engine::math::Euler(90, 0, 0));
  auto* sr = sh->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(GameTextures::Shadow());
  sr->drawMode = engine::SpriteRenderer::DrawMode::Shade;  // the shadow picture, without sampling it
  sr->SetSize(engine::Vec2(size, size));
  sr->sortingLayer = engine::sorting::Shadow;
  sh->AddComponent<Shadow>();  // tints the white blob when the level runs
}

void AddCharacterBody(engine::Object& root, float radius, float height) {
  root.SetLayer(engine::Layers::Actor);
  auto* rb = root.AddComponent<engine::RigidBody>();
  rb->SetMass(70);
  auto* capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetCenter(engine::Vec3(0, height * 0.5f, 0));
}

void RegisterActorTemplates() {
  engine::Resources::Register("Items/Player", BuildPlayer);
}

}  // namespace Ombrel
