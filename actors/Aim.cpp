#include "actors/Aim.h"

#include "actors/Actor.h"
#include "actors/LineProjector.h"
#include "actors/ProjectileForward.h"
#include "actors/FindActor.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/Spawner.h"

namespace Ombrel::Actors {

namespace {
// An object of the pool `id` and its component T; a pooled object without
// one goes straight back. Null when there is no spawner or no such pool.
template <typename T>
T* SpawnWith(std::string_view id) {
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  engine::Object* o = spawner ? spawner->Spawn(id) : nullptr;
  if (!o) return nullptr;
  T* component = o->GetComponent<T>();
  if (!component) spawner->UnSpawn(o);
  return component;
}
}  // namespace

void Aim::Awake() {
  actor_ = GetComponent<Items::Actor>();
  allLines.reserve(kLineRoom);
  // Lines hang beside the actor, under its parent: room for them there too.
  if (engine::Transform* parent = GetTransform().Parent()) parent->ReserveChildren(parent->ChildCount() + kLineRoom);
}

void Aim::LockTarget(engine::Transform* t, bool smooth) {
  target = t ? &t->GameObject() : nullptr;
  smoothLock = smooth;
}

engine::Vec3 Aim::CorrectDirection(const engine::Vec3& direction, float multiplier) const {
  // With a drift of 10, Update turns the body 10 degrees past the target direction; a shot fired
  // along the body's forward is turned back by 10 and so flies along the target direction.
  return engine::math::Euler(0, forwardAngleDrift * multiplier, 0) * direction;
}

engine::Vec3 Aim::DirectionToTarget() const {
  engine::Object* t = target.Get();
  if (!t) return engine::Vec3(0);
  // Characters turn only about the vertical axis: the height difference
  // never counts as aiming error.
  engine::Vec3 d = t->GetTransform().Position() - GetTransform().Position();
  d.y = 0;
  return engine::math::Normalized(d);
}

float Aim::AngleToTarget() const {
  const engine::Vec3 dir = DirectionToTarget();
  // A zero direction means no target, or one straight above or below. The result is then 0, the
  // same as for perfect aim.
  if (glm::dot(dir, dir) == 0) return 0;
  return engine::math::Angle(GetTransform().Forward(), CorrectDirection(dir, 1));
}

void Aim::Update() {
  Items::Actor* a = actor_.Get();
  if (!target || !a || a->IsDead()) return;
  const engine::Vec3 dir = DirectionToTarget();
  if (glm::dot(dir, dir) == 0) return;  // standing on the target: keep the facing
  a->Look(CorrectDirection(dir, 1), !smoothLock);
}

LineProjector* Aim::CreateLineProjector(std::string_view id) {
  LineProjector* line = SpawnWith<LineProjector>(id);
  if (!line) return nullptr;
  // As a sibling of the character, the line is not carried along when the character turns.
  line->GetTransform().SetParent(GetTransform().Parent());
  allLines.push_back(line);
  return line;
}

LineProjector* Aim::Draw(std::string_view id, engine::Transform* start, engine::Transform* t) {
  LineProjector* line = CreateLineProjector(id);
  if (line) line->Initialize(start, t);
  return line;
}

LineProjector* Aim::Draw(std::string_view id, engine::Transform* start, const engine::Vec3& direction) {
  LineProjector* line = CreateLineProjector(id);
  if (line) line->Initialize(start, direction);
  return line;
}

void Aim::ClearLines() {
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  // Lines that are gone or no longer active are skipped, so one that was already handed back is
  // not returned again.
  for (const engine::Ref<LineProjector>& l : allLines)
    if (LineProjector* line = l.Get(); line && spawner && line->GameObject().ActiveSelf())
      spawner->UnSpawn(&line->GameObject());
  allLines.clear();
}

void Aim::OnDestroy() { ClearLines(); }

engine::Vec3 Aim::LaunchPoint(const Items::Actor* owner, const engine::Vec3& muzzle) const {
  // The projectile only strikes what its trigger enters after a physics
  // step: a body of the other side between the shooter and the muzzle (a
  // target at point-blank range) would be missed from the muzzle, so such a
  // shot sets off from the shooter's own centre line, inside its own side.
  const engine::Vec3 own = GetTransform().Position();
  const engine::Vec3 from(own.x, muzzle.y, own.z);
  const engine::Vec3 d = muzzle - from;
  const float length = glm::length(d);
  if (length < 1e-4f) return muzzle;
  constexpr int kMaxHits = 8;
  engine::RayHit hits[kMaxHits];
  const int n = engine::Physics::RaycastAll(engine::Ray{from, d / length}, hits, kMaxHits, length,
                                            FindActor::ActorLayerMask(), engine::QueryTriggerInteraction::Ignore);
  const bool ownerIsEnemy = owner && owner->IsEnemy();
  for (int i = 0; i < n; ++i) {
    const Items::Actor* struck = hits[i].collider ? hits[i].collider->GameObject().GetComponent<Items::Actor>() : nullptr;
    if (struck && struck != owner && struck->IsEnemy() != ownerIsEnemy) return from;
  }
  return muzzle;
}

ProjectileForward* Aim::FireProjectileForward(Items::Actor* owner, std::string_view spawnerId,
                                              const engine::Vec3& startPosition, const engine::Vec3& direction,
                                              float damage) {
  ProjectileForward* projectile = SpawnWith<ProjectileForward>(spawnerId);
  if (!projectile) return nullptr;
  projectile->GetTransform().SetPosition(LaunchPoint(owner, startPosition));
  projectile->Initialize(owner, CorrectDirection(direction, -1), damage);
  return projectile;
}

}  // namespace Ombrel::Actors
