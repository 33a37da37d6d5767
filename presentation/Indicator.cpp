/*
 * Keeps a ground marker under a followed object. Initialize stores the target, and each Update
 * moves the marker to the target's position plus the offset, or hands the marker back to the
 * spawner once the target is gone. OnEnable records the local scale and OnDisable restores it, so
 * Initialize has to run after enabling: its y stretch would otherwise be recorded and build up
 * with reuse.
 */
#include "presentation/Indicator.h"

#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Spawner.h"
#include "presentation/SpriteScaler.h"

namespace Ombrel {

engine::Transform* Indicator::PlayerCombatTargetTransform() {
  const Actors::Player* player = Actors::Player::Instance();
  Items::Actor* target = player ? player->CombatTarget() : nullptr;
  return target ? &target->GetTransform() : nullptr;
}

void Indicator::Initialize(engine::Transform* transform) {
  transformToFollow_ = transform ? &transform->GameObject() : nullptr;
  actor = transform ? transform->GameObject().GetComponent<Items::Actor>() : nullptr;
  engine::Transform& t = GetTransform();
  engine::Vec3 s = t.LocalScale();
  s.y *= SpriteScaler::ProjectionScale();
  t.SetLocalScale(s);
  SetStyle(0);
}

void Indicator::SetStyle(int index) {
  if (index < 0 || index >= static_cast<int>(styles.size())) {
    engine::Log::Warning("Indicator has no style " + std::to_string(index) + ".");
    return;
  }
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(styles[index]);
}

engine::Transform* Indicator::TransformToFollow() const {
  engine::Object* o = transformToFollow_.Get();
  return o ? &o->GetTransform() : nullptr;
}

void Indicator::OnEnable() { originalScale = GetTransform().LocalScale(); }

void Indicator::OnDisable() {
  // Update may have switched the renderer off under an enemy, and it does not touch the renderer
  // for other actors, so a reused marker would stay invisible without this.
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(true);
  GetTransform().SetLocalScale(originalScale);
}

void Indicator::Update() {
  engine::Transform* follow = TransformToFollow();
  if (!follow) {
    if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
    return;
  }
  GetTransform().SetPosition(follow->Position() + offset);
  Items::Actor* a = actor.Get();
  if (a && a->IsEnemy()) {
    // follow is not null here, so having no combat target hides the marker.
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(PlayerCombatTargetTransform() == follow);
  }
}

}  // namespace Ombrel
