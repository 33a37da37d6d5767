#include "actors/Aim.h"

#include "actors/Actor.h"
#include "actors/LineProjector.h"
#include "actors/ProjectileForward.h"
#include "engine/core/Object.h"
#include "framework/Spawner.h"

namespace Ombrel::Items {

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
  actor_ = GetComponent<Actor>();
  allLines.reserve(kLineRoom);
  // Lines hang beside the actor, under its parent: room for them there too.
  if (engine::Transform* parent = GetTransform().Parent()) parent->ReserveChildren(parent->ChildCount() + kLineRoom);
}

void Aim::LockTarget(engine::Transform* t, bool smooth) {
  target = t ? &t->GameObject() : nullptr;
  smoothLock = smooth;
}

engine::Vec3 Aim::CorrectDirection(const engine::Vec3& direction, float multiplier) const {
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
  if (glm::dot(dir, dir) == 0) return 0;
  return engine::math::Angle(GetTransform().Forward(), CorrectDirection(dir, 1));
}

void Aim::Update() {
  Actor* a = actor_.Get();
  if (!target || !a || a->IsDead()) return;
  const engine::Vec3 dir = DirectionToTarget();
  if (glm::dot(dir, dir) == 0) return;  // standing on the target: keep the facing
  a->Look(CorrectDirection(dir, 1), !smoothLock);
}

LineProjector* Aim::CreateLineProjector(std::string_view id) {
  LineProjector* line = SpawnWith<LineProjector>(id);
  if (!line) return nullptr;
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
  for (const engine::Ref<LineProjector>& l : allLines)
    if (LineProjector* line = l.Get(); line && spawner && line->GameObject().ActiveSelf())
      spawner->UnSpawn(&line->GameObject());
  allLines.clear();
}

void Aim::OnDestroy() { ClearLines(); }

ProjectileForward* Aim::FireProjectileForward(Actor* owner, std::string_view spawnerId,
                                              const engine::Vec3& startPosition, const engine::Vec3& direction,
                                              float damage) {
  ProjectileForward* projectile = SpawnWith<ProjectileForward>(spawnerId);
  if (!projectile) return nullptr;
  projectile->GetTransform().SetPosition(startPosition);
  projectile->Initialize(owner, CorrectDirection(direction, -1), damage);
  return projectile;
}

}  // namespace Ombrel::Items
