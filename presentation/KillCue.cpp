/*
 * Places an icon over the actor that a stealth kill would take. LateUpdate asks Victim anew each
 * frame, switches the icon to match, and projects the victim's raised position onto the rectangle
 * of this object.
 */
#include "presentation/KillCue.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/StealthKill.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace Ombrel {

Items::Actor* KillCue::Victim() {
  const Items::Actor* player = Actors::Player::PlayerActor();
  if (!player || player->IsDead()) return nullptr;
  const auto* kill = player->GameObject().GetComponent<Actors::StealthKill>();
  if (!kill || !kill->IsActiveAndEnabled()) return nullptr;
  // The first fitting candidate in list order wins, and null entries are skipped.
  for (Items::Actor* candidate : kill->Candidates())
    if (candidate && !candidate->IsDead() && candidate->IsIdle()) return candidate;
  return nullptr;
}

bool KillCue::IsShowing() const {
  const engine::Object* i = icon.Get();
  return i && i->ActiveSelf();
}

void KillCue::LateUpdate() {
  engine::Object* i = icon.Get();
  if (!i) return;
  const Items::Actor* victim = Victim();
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Vec2 size = engine::UiRect::Of(GameObject()).Size();
  // The icon's position is scaled by this size, so a rectangle without width keeps it hidden.
  const bool show = victim && camera && size.x > 0;
  if (i->ActiveSelf() != show) i->SetActive(show);
  if (!show) return;
  const engine::Vec3 v = camera->WorldToViewportPoint(victim->GetTransform().Position() + engine::Vec3(0, height, 0));
  engine::UiRect& r = engine::UiRect::Of(*i);
  // Anchoring to the bottom-left corner makes the position an offset from there: viewport (0.5,
  // 0.5) on a 1080 x 1920 rectangle gives (540, 960).
  r.anchorMin = r.anchorMax = engine::Vec2(0);
  r.anchoredPosition = engine::Vec2(v.x, v.y) * size;
  // Swings between 0.88 and 1.12 about every 0.7 seconds, on unscaled time.
  const float pulse = 1 + 0.12f * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * 9.0f);
  i->GetTransform().SetLocalScale(engine::Vec3(pulse, pulse, 1));
}

}  // namespace Ombrel
