/*
 * Keeps a pooled progress marker over a followed object: Initialize() sets the target,
 * LateUpdate() tracks it, and Hide() lets go of it and gives the marker back.
 */
#include "items/CountdownTimer.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/Spawner.h"

namespace Ombrel::Items {

void CountdownTimer::Initialize(engine::Object* follow, const engine::Vec3& offset) {
  transformToFollow = follow;
  positionOffset = offset;
  // Placed at once, so the marker does not wait for the next LateUpdate() at the place its last
  // use left it.
  LateUpdate();
}

void CountdownTimer::UpdateUI(float progress) {
  if (engine::Image* image = imageTimer.Get()) image->SetFillAmount(progress);
}

void CountdownTimer::Hide() {
  transformToFollow = nullptr;
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  if (spawner && spawner->IsOut(&GameObject()))
    spawner->UnSpawn(&GameObject());
  else
    GameObject().SetActive(false);  // not a pooled copy: just hidden
}

void CountdownTimer::LateUpdate() {
  if (engine::Object* target = transformToFollow.Get())
    GetTransform().SetPosition(target->GetTransform().Position() + positionOffset);
}

}  // namespace Ombrel::Items
