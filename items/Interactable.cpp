/*
 * Times the player's stay in a trigger volume. OnTriggerEnter() records him and fetches a marker,
 * Update() adds up periods while that marker is held, and Leave() clears both when he walks out or
 * is destroyed.
 */
#include "items/Interactable.h"

#include "actors/Actor.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "framework/Spawner.h"
#include "items/CountdownTimer.h"

namespace Ombrel::Items {
namespace {

// The actor a collider belongs to: on the collider's object, or on the
// object of the body it is part of.
Actor* ActorOf(engine::Collider& c) {
  if (Actor* a = c.GetComponent<Actor>()) return a;
  if (engine::RigidBody* body = c.AttachedBody()) return body->GetComponent<Actor>();
  return nullptr;
}

}  // namespace

void Interactable::Start() {
  interactCounter = 0;
  interactTimer = 0;
}

void Interactable::OnTriggerEnter(engine::Collider& other) {
  Actor* actor = ActorOf(other);
  if (!actor || !actor->IsPlayer() || actorPlayer || IsComplete()) return;
  actorPlayer = actor;
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance())
    if (engine::Object* marker = spawner->Spawn("countdown_timer"))
      if (CountdownTimer* timer = marker->GetComponent<CountdownTimer>()) {
        timer->Initialize(&GameObject());
        timer->UpdateUI(0);
        countdownTimer = timer;
      }
}

void Interactable::OnTriggerExit(engine::Collider& other) {
  if (!actorPlayer || ActorOf(other) != actorPlayer.Get()) return;
  Leave();
}

void Interactable::Leave() {
  interactTimer = 0;
  actorPlayer = nullptr;
  if (CountdownTimer* timer = countdownTimer.Get()) timer->Hide();
  countdownTimer = nullptr;
}

void Interactable::Update() {
  if (IsComplete() || !countdownTimer) return;
  if (!actorPlayer) {
    // The player is gone: no progress, and no marker left hanging.
    Leave();
    onFailed_.Invoke();
    return;
  }
  interactTimer += engine::Time::DeltaTime();
  CountdownTimer* timer = countdownTimer.Get();
  // A duration of 0 or less shows a full gauge and ends one period in each update.
  if (timer) timer->UpdateUI(data.interactDuration > 0 ? interactTimer / data.interactDuration : 1.0f);
  if (interactTimer >= data.interactDuration) {
    ++interactCounter;
    // Time past the end of a period is dropped: with a duration of 1, reaching 1.02 starts the
    // next one at 0, not 0.02.
    interactTimer = 0;
  }
  if (interactCounter >= data.interactCount) {
    if (timer) timer->Complete();
    // Cleared before the event is raised, so IsInProgress() is already false for listeners and a
    // later exit does not hide the marker again.
    countdownTimer = nullptr;
    onComplete_.Invoke();
  }
}

}  // namespace Ombrel::Items
