/*
 * Shows an actor's health as the fill of an image and holds the bar at an offset from that actor.
 * Update sets the fill and returns the bar to the spawner on death, while LateUpdate moves it;
 * without an actor both do nothing.
 */
#include "presentation/HealthBar.h"

#include <string>

#include "actors/Actor.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/Spawner.h"

namespace Ombrel {

void HealthBar::Initialize(Items::Actor* a) { Initialize(a, engine::Vec3(0, 2.5f, 0)); }

void HealthBar::Initialize(Items::Actor* a, const engine::Vec3& o) {
  actor = a;
  offset = o;
  SetStyle(0);
}

void HealthBar::SetStyle(int style) {
  // A style outside the list keeps the current sprites, so with no styles even Initialize only
  // logs a warning.
  if (style < 0 || style >= static_cast<int>(styles.size())) {
    engine::Log::Warning("HealthBar has no style " + std::to_string(style) + ".");
    return;
  }
  if (engine::Image* back = imageBackground.Get()) back->sprite = styles[style].spriteBackground;
  if (engine::Image* fore = imageForeground.Get()) fore->sprite = styles[style].spriteForeground;
}

void HealthBar::Update() {
  Items::Actor* a = actor.Get();
  if (!a) return;
  if (engine::Image* fore = imageForeground.Get()) {
    const float base = a->GetBaseSV(Items::StatValue::Health);
    // A base of zero (or less) has no fraction to show: the bar reads empty.
    fore->SetFillAmount(base > 0 ? a->GetSV(Items::StatValue::Health) / base : 0.0f);
  }
  // Tested after the fill is set, so the bar takes the last health value. Dropping the actor first
  // keeps later frames from moving the bar or unspawning it again.
  if (a->IsDead()) {
    actor.Reset();
    if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
  }
}

void HealthBar::LateUpdate() {
  if (Items::Actor* a = actor.Get()) GetTransform().SetPosition(a->GetTransform().Position() + offset);
}

}  // namespace Ombrel
