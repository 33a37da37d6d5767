/*
 * Links a character's sight, alarm, route and brain for the kinds derived from it. Sight events
 * count how long the player has been seen and call OnPlayerStays, from which a kind may raise the
 * alarm; the alarm's state is then read back through IsOnAlert. The brain exists only after Start
 * and the alarm only after OnStageReady, and the helpers that use them do nothing or answer false
 * until then.
 */
#include "actors/Enemy.h"

#include <stdexcept>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/Sight.h"
#include "actors/Waypoints.h"
#include "actors/ai/Alert.h"
#include "actors/ai/Chase.h"
#include "actors/ai/Idle.h"
#include "actors/ai/Patrol.h"
#include "alarm/Alarm.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "framework/AudioManager.h"
#include "framework/Spawner.h"
#include "stage/Stage.h"

namespace Ombrel::Actors {

void Enemy::Awake() { actor_ = GetComponent<Items::Actor>(); }

void Enemy::Start() {
  Items::Actor* actor = actor_.Get();
  if (!actor) return;
  if (Sight* sight = actor->GetSight()) {
    sight->onStay.AddListener(*this, [this](Items::Actor* a) { Sight_OnStay(a); });
    sight->onExit.AddListener(*this, [this](Items::Actor* a) { Sight_OnExit(a); });
  }
  idle_ = std::make_shared<AI::States::Idle>();
  alert_ = std::make_shared<AI::States::Alert>(actor);
  // The patrol is given the route as it stands now, so FindRoute has to run before Start.
  patrol_ = std::make_shared<AI::States::Patrol>(waypoints_.Get());
  brain_ = std::make_unique<AI::Brain<Items::Actor>>(*actor, idle_);
}

void Enemy::OnStageReady() {
  if (!Stage()) return;
  Alarm& alarm = Alarm::On(Stage()->GameObject());
  alarm_ = &alarm;
  if (Items::Actor* actor = actor_.Get())
    if (Sight* sight = actor->GetSight()) sight->UseAlarm(alarm);
}

void Enemy::FindRoute(const std::string& id) {
  // Cleared first, so an empty id, an unknown one or a throw leaves no route rather than the
  // previous one.
  waypoints_.Reset();
  if (id.empty() || !Stage()) return;
  Plexa::Item* item = Stage()->FindItemByID(id);
  if (!item) return;
  auto* route = dynamic_cast<Items::Waypoints*>(item);
  if (!route)
    throw std::runtime_error("'" + GameObject().Name() + "' names '" + id + "' as its waypoints, which is a '" +
                             item->GameObject().Name() + "'");
  waypoints_ = route;
}

void Enemy::Sight_OnStay(Items::Actor* a) {
  if (!a || !a->IsPlayer() || a->IsDead()) return;
  playerSightedDuration_ += engine::Time::DeltaTime();
  // A frame of zero length adds nothing, so the first call waits until time has really passed.
  if (playerSightedDuration_ > 0) OnPlayerStays();
}

void Enemy::Sight_OnExit(Items::Actor* a) {
  // Seeing the player for 0.5 s, losing him and seeing him again starts the count from 0, not from
  // 0.5.
  if (a && a->IsPlayer() && !a->IsDead()) playerSightedDuration_ = 0;
}

void Enemy::HoldAgentWhileStanding() {
  Items::Actor* actor = actor_.Get();
  engine::NavAgent* agent = actor ? actor->Agent() : nullptr;
  if (!agent) return;
  const bool standing = !actor->IsMoving();
  agent->SetStopped(standing);
  // Actor::UpdateBody copies the agent's velocity into the actor, so a leftover speed would show
  // up there while it stands.
  if (standing) agent->SetVelocity(engine::Vec3(0));
}

void Enemy::PatrolWhenIdle() {
  const Items::Waypoints* route = waypoints_.Get();
  // Only the idle state leads to a patrol, so a running patrol isn't entered again each frame and
  // a chase isn't broken off.
  if (!route || route->data.empty() || !IsIdleState()) return;
  brain_->ChangeState(patrol_);
}

void Enemy::ChasePlayer(float catchDistance) {
  Items::Actor* player = Player::PlayerActor();
  if (!player || !brain_) return;
  // The chase is kept while player and distance are unchanged. Calling with 5 and then 7 builds a
  // new one, because the distance is fixed when the state is made.
  if (!chase_ || chase_->ActorToChase() != player || chase_->CatchDistance() != catchDistance) {
    chase_ = std::make_shared<AI::States::Chase>(player, catchDistance,
                                                 [this](Items::Actor& target) { Brain_OnCatchUp(target); });
  }
  brain_->ChangeState(chase_);
}

void Enemy::ChangeToIdle() {
  if (brain_) brain_->ChangeState(idle_);
}

void Enemy::ChangeToAlert() {
  if (brain_) brain_->ChangeState(alert_);
}

bool Enemy::IsChasing() const { return brain_ && brain_->CurrentStateAs<AI::States::Chase>(); }

bool Enemy::IsIdleState() const { return brain_ && brain_->CurrentStateAs<AI::States::Idle>(); }

void Enemy::FacePlayer() {
  Items::Actor* actor = actor_.Get();
  Items::Actor* player = Player::PlayerActor();
  if (!actor || !player) return;
  engine::Vec3 d = player->GetTransform().Position() - GetTransform().Position();
  d.y = 0;
  // This is a squared length, so it stands for 0.00001 units; normalising a zero vector would give
  // no usable direction.
  if (glm::dot(d, d) < 1e-10f) return;
  // Written straight to the transform, so the actor's turnRate plays no part, unlike a smooth
  // Look.
  GetTransform().SetRotation(engine::math::LookRotation(glm::normalize(d), engine::Vec3(0, 1, 0)));
}

void Enemy::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  // A kind without a sound leaves its clip null, and nothing is played.
  if (clip) Mirel::AudioManager::Instance()->Play(clip);
}

engine::Object* Enemy::SpawnAt(const char* id, const engine::Vec3& position) {
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  engine::Object* o = spawner ? spawner->Spawn(id) : nullptr;
  // The position is set after spawning, so whatever runs during Spawn doesn't see it yet.
  if (o) o->GetTransform().SetPosition(position);
  return o;
}

void Enemy::StartAlert() {
  if (Alarm* alarm = alarm_.Get()) alarm->Raise();
}

bool Enemy::IsAlertExecuted() const {
  const Alarm* alarm = alarm_.Get();
  return alarm && alarm->IsRaised();
}

bool Enemy::IsOnAlert() const {
  const Alarm* alarm = alarm_.Get();
  // Without an alarm the answer is false, so a dog with no stage never starts a chase.
  return alarm && alarm->IsInForce();
}

}  // namespace Ombrel::Actors
