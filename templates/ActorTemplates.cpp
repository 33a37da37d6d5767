#include "templates/ActorTemplates.h"

#include "actors/Actor.h"
#include "actors/PlayerMark.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Global.h"
#include "stage/Item.h"

namespace Ombrel {
namespace {

// A soft round shadow lying on the floor under a character.
void AddShadow(engine::Object& root, float size) {
  engine::Object* sh = engine::Object::Create("Shadow", &root);
  sh->GetTransform().SetLocalPosition(engine::Vec3(0, 0.01f, 0));
  sh->GetTransform().SetLocalRotation(engine::math::Euler(90, 0, 0));
  auto* sr = sh->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(GameTextures::Shadow());
  sr->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
  sr->SetSize(engine::Vec2(size, size));
  sr->color = engine::Color(0, 0, 0, Global::ShadowAlpha);
  sr->sortingLayer = engine::sorting::Shadow;
}

// The body every character stands on: a capsule on the "Actor" layer that
// stands upright and turns only about the vertical axis.
void AddCharacterBody(engine::Object& root, float radius, float height) {
  root.SetLayer(engine::Layers::Actor);
  auto* rb = root.AddComponent<engine::RigidBody>();
  rb->SetMass(70);
  auto* capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetCenter(engine::Vec3(0, height * 0.5f, 0));
}

void BuildPlayer(engine::Object& root) {
  root.AddComponent<Plexa::Item>();
  AddCharacterBody(root, 0.35f, 1.7f);
  CharacterRigs::HumanoidLook look;  // the player's blue
  CharacterRigs::BuildHumanoid(root, CharacterRigs::Weapon::Pistol, look);
  auto* animator = root.AddComponent<Items::SimpleAnimator>();
  animator->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Pistol);
  animator->mixDuration = CharacterRigs::kMixDuration;
  AddShadow(root, 1.1f);
  auto* actor = root.AddComponent<Items::Actor>();
  actor->walkSpeed = 3;
  actor->runSpeed = 8;
  root.AddComponent<Items::PlayerMark>();
}

}  // namespace

void RegisterActorTemplates() {
  engine::Resources::Register("Items/Player", BuildPlayer);
}

}  // namespace Ombrel
