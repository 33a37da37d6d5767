#pragma once
#include <functional>
#include <string>

#include "actors/Actor.h"
#include "actors/FindActor.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/RigidBody.h"
#include "templates/ActorTemplates.h"
#include "templates/SightTemplates.h"

// Builders for small scenes of characters and walls, without gravity or a
// floor: characters stay where they are put until something moves them.
namespace actor_scene {

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;

struct CharacterOptions {
  bool passive = false;
  bool agent = false;          // a navigation agent, as guards have
  float capsuleHeight = 1.7f;  // below 1 the body sits under everyone's eye line
  // Extra components, added before the actor (as a template would).
  std::function<void(Object&)> extras;
};

inline CharacterOptions Passive() {
  CharacterOptions o;
  o.passive = true;
  return o;
}
// A body lower than everyone's eye line (one unit up).
inline CharacterOptions Low() {
  CharacterOptions o;
  o.capsuleHeight = 0.8f;
  return o;
}

// A watcher: a sight set from `look` (the melee guard's cone by default).
inline CharacterOptions Watching(Ombrel::SightLook look = Ombrel::SightLook::MeleeGuard()) {
  CharacterOptions o;
  o.extras = [look](Object& root) { Ombrel::AddSight(root, look); };
  return o;
}

// A character standing at `feet` facing `yaw` degrees: a capsule on the
// "Actor" layer, a body, the humanoid rig and animator, a FindActor and an
// Actor.
inline Actor* Character(engine::Runtime& rt, const Vec3& feet, float yaw = 0, CharacterOptions o = {}) {
  engine::Template t{"Test/Character", "Character", [o](Object& root) {
                       Ombrel::AddCharacterBody(root, 0.35f, o.capsuleHeight);
                       root.GetComponent<engine::RigidBody>()->SetUseGravity(false);
                       Ombrel::CharacterRigs::BuildHumanoid(root, Ombrel::CharacterRigs::Weapon::None, {});
                       auto* a = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
                       a->states = Ombrel::CharacterRigs::HumanoidStates(Ombrel::CharacterRigs::Weapon::None);
                       root.AddComponent<Ombrel::Actors::FindActor>();
                       if (o.agent) root.AddComponent<engine::NavAgent>()->radius = 0.35f;
                       if (o.extras) o.extras(root);
                       root.AddComponent<Actor>()->isPassive = o.passive;
                     }};
  Object* obj = rt.Instantiate(t);
  obj->GetTransform().SetPositionAndRotation(feet, engine::math::Euler(0, yaw, 0));
  return obj->GetComponent<Actor>();
}

// A block of level geometry on the "Default" layer, centred at `centre`.
inline Object* Wall(const Vec3& centre, const Vec3& size, int layer = engine::Layers::Default) {
  Object* o = Object::Create("Wall");
  o->SetLayer(layer);
  o->GetTransform().SetPosition(centre);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  return o;
}

// A floor slab with its top at y = 0, centred at `centre`, and its
// navigation mesh built (with whatever walls stand by then).
inline bool NavFloor(const Vec3& centre, float sizeX, float sizeZ) {
  Wall(centre + Vec3(0, -0.5f, 0), Vec3(sizeX, 1, sizeZ));
  return Object::Create("Surface")->AddComponent<engine::NavSurface>()->BuildNavMesh();
}

}  // namespace actor_scene
