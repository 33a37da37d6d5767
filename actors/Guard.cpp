/*
 * Runs a guard's life frame by frame: Update deals with death first, then the alarm, then chase or
 * patrol, the attack and the brain, and last with lost health. OnPlayerStays starts the alert, and
 * Alerted reacts to it from Update. Die leaves the object in place; RunDeadSequence takes over on
 * the next frame and ends in its removal.
 */
#include "actors/Guard.h"

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "actors/WorldCues.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "stage/Payload.h"
#include "stage/PayloadSchema.h"

namespace Ombrel::Actors {

void Guard::Deserialize(const std::string& text) {
  payloadDefaults_.Read(text, data);
}

std::string Guard::Serialize() { return Plexa::WritePayload(data); }

void Guard::DescribePayload(std::vector<Plexa::PayloadField>& out) { out = Plexa::DescribePayload(data); }

void Guard::OnStageReady() {
  Enemy::OnStageReady();
  FindRoute(data.waypointId);
}

void Guard::Start() {
  Enemy::Start();
  if (Items::Actor* actor = GetActor()) {
    actor->SetSV(Items::StatValue::Health, health_);
    actor->ResetSV(Items::StatValue::Health);
  }
}

void Guard::OnPlayerStays() {
  // Nothing here clears isPlayerOnSight, so the shout sounds once, and a guard already alerted
  // stays silent.
  if (!isPlayerOnSight && !isAlerted) PlaySound(heyClip);
  isPlayerOnSight = true;
  StartAlert();
}

void Guard::Alerted() {
  if (!IsAlertExecuted() || isAlerted) return;
  if (Items::Actor* actor = GetActor()) {
    GetRuntime().GetSystem<WorldCues>().onGuardAlerted.Invoke(*actor);
    marked_ = true;
  }
  isAlerted = true;
  ChangeToAlert();
}

void Guard::Update() {
  Items::Actor* actor = GetActor();
  if (!actor || !Brain()) return;
  HoldAgentWhileStanding();
  if (RunDeadSequence()) return;
  Alerted();
  if (IsOnAlert())
    UpdateOnAlert(*actor);
  else
    PatrolWhenIdle();
  UpdateAttack(*actor);
  Brain()->Update();
  if (!actor->IsDead() && actor->GetSV(Items::StatValue::Health) <= 0) {
    OnHealthGone();
    Die();
  }
}

bool Guard::RunDeadSequence() {
  Items::Actor* actor = GetActor();
  if (!actor || !actor->IsDead()) return false;
  HandBackMarker();
  const float dt = engine::Time::DeltaTime();
  // Lying still is timed only after the animator's current state has finished; without an animator
  // it is timed at once.
  if (const SimpleAnimator* animator = actor->Animator(); !animator || animator->IsCurrentStateFinished())
    stayDeadCounter += dt;
  if (stayDeadCounter >= stayDeadMaxTime) {
    engine::Transform& t = GetTransform();
    // Lowering by dt gives 1 unit a second, so the default deadCounterMaxTime of 2 sinks the body
    // about 2 units.
    t.SetPosition(t.Position() - engine::Vec3(0, dt, 0));
    deadCounter += dt;
  }
  // deadCounter stays past its limit, so IsDestroying keeps a later frame from asking for the
  // removal again.
  if (deadCounter >= deadCounterMaxTime && !GameObject().IsDestroying()) GetRuntime().Destroy(&GameObject());
  return true;
}

void Guard::Die() {
  SpawnAt("guard_death_1", GetTransform().Position());
  if (Items::Actor* actor = GetActor()) actor->Kill();
}

void Guard::HandBackMarker() {
  if (!marked_) return;
  // Cleared before the event goes out, so the mark ends once although both RunDeadSequence and
  // OnDestroy come here.
  marked_ = false;
  if (Items::Actor* actor = GetActor())
    if (WorldCues* cues = GetRuntime().FindSystem<WorldCues>()) cues->onGuardMarkEnded.Invoke(*actor);
}

void Guard::OnDestroy() {
  HandBackMarker();
  Enemy::OnDestroy();
}

}  // namespace Ombrel::Actors
