#include "actors/Guard.h"

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/Spawner.h"
#include "presentation/ScaleAndFollow.h"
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
  if (!isPlayerOnSight && !isAlerted) PlaySound(heyClip);
  isPlayerOnSight = true;
  StartAlert();
}

void Guard::Alerted() {
  if (!IsAlertExecuted() || isAlerted) return;
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance())
    if (engine::Object* mark = spawner->Spawn("alarmed")) {
      engine::Transform& t = mark->GetTransform();
      const engine::Vec3 own = GetTransform().Position();
      t.SetPosition(engine::Vec3(own.x, t.Position().y, own.z));
      if (auto* follow = mark->GetComponent<ScaleAndFollow>()) follow->Initialize(&GetTransform());
      marker_ = mark;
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
  if (const SimpleAnimator* animator = actor->Animator(); !animator || animator->IsCurrentStateFinished())
    stayDeadCounter += dt;
  if (stayDeadCounter >= stayDeadMaxTime) {
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() - engine::Vec3(0, dt, 0));
    deadCounter += dt;
  }
  if (deadCounter >= deadCounterMaxTime && !GameObject().IsDestroying()) GetRuntime().Destroy(&GameObject());
  return true;
}

void Guard::Die() {
  SpawnAt("guard_death_1", GetTransform().Position());
  if (Items::Actor* actor = GetActor()) actor->Kill();
}

void Guard::HandBackMarker() {
  engine::Object* mark = marker_.Get();
  marker_.Reset();
  if (!mark) return;
  // The marker may serve another guard by now: hand back only what follows us.
  auto* follow = mark->GetComponent<ScaleAndFollow>();
  if (follow && follow->TransformTargetFollow() != &GetTransform()) return;
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(mark);
}

void Guard::OnDestroy() {
  HandBackMarker();
  Enemy::OnDestroy();
}

}  // namespace Ombrel::Actors
