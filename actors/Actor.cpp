/*
 * Turns a character's wishes into physics and animation. Walk, Run and StopMovement only record a
 * velocity and a motion; UpdateBody, reached from both Update and FixedUpdate, is what writes them
 * to the rigid body. With a navigation agent present, the agent's velocity replaces the recorded
 * one. Awake has to come first, since it fetches the components and registers Health, without
 * which a stat lookup throws.
 */
#include "actors/Actor.h"

#include <stdexcept>
#include <string>

#include "actors/Sight.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "actors/WorldCues.h"

namespace Ombrel::Items {

void Actor::Awake() {
  rb_ = GetComponent<engine::RigidBody>();
  if (engine::RigidBody* rb = rb_.Get()) {
    rb->SetInterpolation(engine::BodyInterpolation::Interpolate);
    // The flags are OR-ed in so that constraints already on the body stay; the Y axis is left to
    // Look.
    rb->SetConstraints(rb->Constraints() | engine::BodyConstraints::FreezeRotationX |
                       engine::BodyConstraints::FreezeRotationZ);
  }
  animator_ = GetComponent<Actors::SimpleAnimator>();
  agent_ = GetComponent<engine::NavAgent>();
  if (engine::NavAgent* agent = agent_.Get()) {
    // The agent plans and reports a velocity; the body moves the object.
    agent->updatePosition = false;
    // At the default 8 this is 8000, so the agent needs about a millisecond to reach full speed
    // and its reported velocity hardly lags.
    agent->acceleration = runSpeed * 1000.0f;
  }
  sight_ = GetComponent<Actors::Sight>();
  RegisterSV(StatValue::Health, 100, 100);
  if (!isPassive) GetRuntime().GetSystem<Actors::WorldCues>().onActorAwake.Invoke(*this);
}

void Actor::OnDestroy() {
  // Passive actors are announced here too, although Awake kept quiet about them, so a listener can
  // be handed an actor it was never told of.
  if (Actors::WorldCues* cues = GetRuntime().FindSystem<Actors::WorldCues>()) cues->onActorDestroyed.Invoke(*this);
}

void Actor::MarkPlayer() {
  isPlayer_ = true;
  GetRuntime().GetSystem<Actors::WorldCues>().onPlayerMarked.Invoke(*this);
}

void Actor::SetMotion(Actors::Motion motion) {
  if (dead_) return;
  motion_ = motion;
  // Any motion set from outside cancels a pending return to idle, or the old countdown could cut a
  // later attack short.
  idleAfterAttack_ = -1;
  if (Actors::SimpleAnimator* a = animator_.Get()) a->Queue(Actors::StateName(motion));
}

void Actor::Attack() {
  if (dead_) return;
  motion_ = Actors::Motion::Attack;
  idleAfterAttack_ = -1;
  if (Actors::SimpleAnimator* a = animator_.Get()) a->Play(Actors::StateName(Actors::Motion::Attack), false);
}

void Actor::EndAttack() {
  // A countdown already running is left alone, so repeated calls don't restart it.
  if (dead_ || motion_ != Actors::Motion::Attack || idleAfterAttack_ >= 0) return;
  const Actors::SimpleAnimator* a = animator_.Get();
  const char* attack = Actors::StateName(Actors::Motion::Attack);
  // A 0.8 s clip at progress 0.25 leaves 0.6 s. If the attack state isn't the current one, nothing
  // is left and the actor goes idle at once.
  const float left = a && a->IsCurrent(attack) ? a->StateLength(attack) * (1 - a->CurrentStateProgress()) : 0;
  if (left <= 0)
    SetMotion(Actors::Motion::Idle);
  else
    idleAfterAttack_ = left;
}

void Actor::ShowMotion() {
  Actors::SimpleAnimator* a = animator_.Get();
  if (dead_ || !a || a->IsCurrent(Actors::StateName(motion_))) return;
  a->Play(Actors::StateName(motion_), false);
}

bool Actor::IsMotionShown() const {
  const Actors::SimpleAnimator* a = animator_.Get();
  if (!a) return true;
  // Kill leaves motion_ as it was, so the dead pose has to be asked for by its own name.
  return a->IsCurrent(dead_ ? "dead" : Actors::StateName(motion_)) && a->CurrentStateWeight() >= 1;
}

// ------------------------------------------------------------------ stats

StatValueData& Actor::Stat(StatValue stat) {
  auto it = svDict_.find(stat);
  if (it == svDict_.end()) throw std::logic_error(std::string("Stat not registered: ") + ToString(stat));
  return it->second;
}

const StatValueData& Actor::Stat(StatValue stat) const { return const_cast<Actor*>(this)->Stat(stat); }

void Actor::RegisterSV(StatValue stat, float baseValue) { RegisterSV(stat, baseValue, baseValue); }

void Actor::RegisterSV(StatValue stat, float baseValue, float value) {
  // emplace keeps the first entry when the key exists, so the throw leaves the registered values
  // untouched.
  if (!svDict_.emplace(stat, StatValueData(baseValue, value)).second)
    throw std::logic_error(std::string("Stat registered twice: ") + ToString(stat));
}

// ------------------------------------------------------- movement, facing

bool Actor::Move(const engine::Vec3& direction, float speed, bool rotate) {
  // A zero direction changes nothing, not even the motion: a walking actor walks on until
  // StopMovement. The direction isn't normalised, so its length scales the speed: (0, 0, 2) at
  // speed 3 gives 6 units a second.
  if (dead_ || glm::length(direction) == 0.0f) return false;
  velocity_ = direction * speed;
  if (rotate) Look(direction, false);
  return true;
}

void Actor::Walk(const engine::Vec3& direction, bool rotate) {
  if (Move(direction, walkSpeed, rotate)) SetMotion(Actors::Motion::Walk);
}

void Actor::Run(const engine::Vec3& direction, bool rotate) {
  if (Move(direction, runSpeed, rotate)) SetMotion(Actors::Motion::Run);
}

void Actor::StopMovement() {
  velocity_ = engine::Vec3(0);
  // With an agent, UpdateBody overwrites the zero velocity, and it is the Idle motion that holds
  // the body still.
  SetMotion(Actors::Motion::Idle);
}

void Actor::Look(const engine::Vec3& direction, bool useTransform) {
  if (IsDead()) return;
  const engine::Quat target = engine::math::LookRotation(direction, engine::Vec3(0, 1, 0));
  engine::RigidBody* rb = rb_.Get();
  if (useTransform || !rb) {
    GetTransform().SetRotation(target);
    return;
  }
  // Normalised linear interpolation along the shorter arc, by turnRate.
  const engine::Quat from = rb->Rotation();
  engine::Quat to = target;
  // q and -q are the same rotation; a negative dot product means the blend would go the long way
  // round.
  if (glm::dot(from, to) < 0) to = -to;
  const float t = engine::math::Clamp01(turnRate);
  const engine::Quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                       from.z + (to.z - from.z) * t);
  // Blending shortens the quaternion, so it is normalised again. For a 90 degree turn at 0.4 the
  // mix has length 0.93 and turns the body by about 35.5 degrees.
  rb->MoveRotation(glm::normalize(q));
}

void Actor::Kill() {
  if (dead_) return;
  dead_ = true;
  idleAfterAttack_ = -1;
  if (Actors::SimpleAnimator* a = animator_.Get()) {
    a->Play("dead", false);
    a->FlushQueue();
  }
  if (engine::RigidBody* rb = rb_.Get()) {
    // Gravity goes off together with collisions; otherwise the body would fall through the ground.
    rb->SetUseGravity(false);
    rb->SetDetectCollisions(false);
  }
}

void Actor::Knock(const engine::Vec3& velocityChange) { knock_ += velocityChange; }

void Actor::UpdateBody(bool physicsStep) {
  engine::RigidBody* rb = rb_.Get();
  if (engine::NavAgent* agent = agent_.Get()) {
    velocity_ = agent->Velocity();
    // The agent doesn't move the object itself, so it is told where the body will be one step on;
    // without this the two would drift apart.
    if (rb) agent->SetNextPosition(rb->Position() + velocity_ * engine::Time::FixedDeltaTime());
  }
  if (!rb) return;
  // Only a walking or running actor goes where it wants; a knock lasts the
  // one physics step that carries it out.
  const bool moving = IsMoving();
  const engine::Vec3 push = physicsStep ? knock_ : engine::Vec3(0);
  const engine::Vec3 current = rb->Velocity();
  // The body's own vertical speed is kept so that falling carries on, and only the knock's x and z
  // count. Running at (8, 0, 0) with a knock of (0, 0, 5) gives 8 and 5 for this step; the next
  // Update writes 8 and 0.
  rb->SetVelocity(engine::Vec3((moving ? velocity_.x : 0.0f) + push.x, current.y,
                               (moving ? velocity_.z : 0.0f) + push.z));
  rb->SetAngularVelocity(engine::Vec3(0));
  if (physicsStep) knock_ = engine::Vec3(0);
}

void Actor::Update() {
  // The motion is checked as well, so the countdown acts only on an attack.
  if (idleAfterAttack_ >= 0 && motion_ == Actors::Motion::Attack && !dead_) {
    idleAfterAttack_ -= engine::Time::DeltaTime();
    if (idleAfterAttack_ <= 0) SetMotion(Actors::Motion::Idle);
  }
  UpdateBody(false);
}
void Actor::FixedUpdate() { UpdateBody(true); }

}  // namespace Ombrel::Items
