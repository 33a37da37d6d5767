#include "actors/Sight.h"

#include <algorithm>
#include <cmath>

#include "actors/Actor.h"
#include "actors/FindActor.h"
#include "actors/SightSystem.h"
#include "alarm/Alarm.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Ombrel::Items {

using engine::Vec2;
using engine::Vec3;

namespace {
// What stops a drawn cone ray: level geometry, not characters.
const int kConeMask = ~(engine::LayerMask::Of(engine::Layers::Actor) |
                        engine::LayerMask::Of(engine::Layers::IgnoreRaycast));
}  // namespace

void Sight::Awake() {
  actor = GetComponent<Actor>();
  findActor = GetComponent<FindActor>();
  actors.reserve(kMaxActors);
  // Last frame's actors and this frame's newcomers sit side by side until
  // the lost ones are taken out.
  sightedActors.reserve(2 * kMaxActors);
  exitActors.reserve(2 * kMaxActors);
  if (engine::MeshFilter* filter = fovMeshFilter.Get()) {
    fovMesh = engine::Mesh::Create("view cone");
    filter->mesh = fovMesh;
    fovRaycastCount = std::nearbyint(fieldOfView * fovSmoothness);  // halves to even
    if (!(fovRaycastCount > 0)) fovRaycastCount = 0;  // a closed cone: one ray, nothing drawn
    fovRaycastStepSize = fovRaycastCount > 0 ? fieldOfView / fovRaycastCount : 0.0f;
    const size_t rays = static_cast<size_t>(fovRaycastCount) + 1;
    fovRaycastInfo.reserve(rays);
    fovVertices.reserve(rays + 1);
    fovUVs.reserve(rays + 1);
    fovTriangles.reserve(3 * (rays - 1));
  }
  angleOffset = 0;
}

void Sight::OnEnable() { SightSystem::Of(GetRuntime()).Add(this); }

void Sight::OnDisable() {
  if (SightSystem* s = GetRuntime().FindSystem<SightSystem>()) s->Remove(this);
}

void Sight::OnDestroy() {
  engine::MeshFilter* filter = fovMeshFilter.Get();
  if (!filter) return;
  if (filter->mesh == fovMesh) filter->mesh.reset();
  fovMesh.reset();
  fovMeshFilter = nullptr;
}

bool Sight::IsActorInSight(const Actor* a) const {
  if (!a) return false;
  return std::any_of(sightedActors.begin(), sightedActors.end(), [a](const auto& e) { return e.first == a; });
}

Vec3 Sight::DirectionFromAngle(float angleInDegrees, bool convertToRelative) const {
  if (convertToRelative) angleInDegrees += GetTransform().EulerAngles().y;
  const float r = angleInDegrees * engine::math::Deg2Rad;
  return Vec3(std::sin(r), 0, std::cos(r));
}

bool Sight::Blocked(const Vec3& from, const Vec3& dir, float length) {
  const int n = engine::Physics::RaycastAll(engine::Ray{from, dir}, sightHitResults.data(), kMaxSightHits, length,
                                            engine::Physics::DefaultRaycastLayers);
  for (int i = 0; i < n; ++i)
    if (!sightHitResults[i].collider->GameObject().GetComponent<Actor>()) return true;
  return false;
}

void Sight::Detect() {
  const Actor* owner = actor.Get();
  if (!owner || owner->IsDead()) {
    actors.clear();
    sightedActors.clear();
    return;
  }
  FindActor* finder = findActor.Get();
  if (!finder) return;
  finder->Execute(distance, actors);

  if (!fovIgnoreRaycast) {
    const engine::Transform& t = GetTransform();
    const Vec3 own = t.Position();
    const Vec3 eye = own + t.Up();
    const Vec3 centre = engine::math::Euler(0, angleOffset, 0) * t.Forward();
    const float halfAngle = fieldOfView * 0.5f;
    std::erase_if(actors, [&](Actor* candidate) {
      const Vec3 d = candidate->GetTransform().Position() - own;
      const Vec3 dir = engine::math::Normalized(d);
      if (!(engine::math::Angle(dir, centre) < halfAngle)) return true;
      return Blocked(eye, dir, glm::length(d));
    });
  }

  const uint64_t frame = engine::Time::FrameCount();
  for (Actor* a : actors) {
    auto it = std::find_if(sightedActors.begin(), sightedActors.end(), [a](const auto& e) { return e.first == a; });
    if (it != sightedActors.end()) {
      it->second = frame;
      onStay.Invoke(a);
    } else {
      sightedActors.emplace_back(engine::Ref<Actor>(a), frame);
      onEnter.Invoke(a);
    }
  }

  exitActors.clear();
  for (const auto& [a, seen] : sightedActors)
    if (seen != frame) exitActors.push_back(a);
  for (const engine::Ref<Actor>& lost : exitActors) {
    auto it = std::find_if(sightedActors.begin(), sightedActors.end(),
                           [&lost](const auto& e) { return e.first.Raw() == lost.Raw(); });
    if (it != sightedActors.end()) sightedActors.erase(it);
    if (Actor* a = lost.Get()) onExit.Invoke(a);
  }
}

void Sight::UseAlarm(Alarm& alarm) { alarm_ = &alarm; }

void Sight::Draw() {
  engine::MeshFilter* filter = fovMeshFilter.Get();
  if (!filter || !filter->GameObject().ActiveSelf()) return;
  const Alarm* alarm = alarm_.Get();
  const Actor* owner = actor.Get();
  if ((alarm && alarm->IsInForce()) || (owner && owner->IsDead())) {
    filter->GameObject().SetActive(false);  // for good: nothing switches it back on
    return;
  }
  engine::Mesh* mesh = fovMesh.get();
  if (!mesh) return;

  fovRaycastInfo.clear();
  fovVertices.clear();
  fovUVs.clear();
  fovTriangles.clear();

  const engine::Transform& t = GetTransform();
  const float yaw = t.EulerAngles().y;
  const Vec3 origin = t.Position() + Vec3(0, kConeLift, 0);
  const int rays = static_cast<int>(fovRaycastCount) + 1;
  for (int i = 0; i < rays; ++i) {
    const float a = yaw + angleOffset - fieldOfView * 0.5f + static_cast<float>(i) * fovRaycastStepSize;
    const Vec3 dir = DirectionFromAngle(a, false);
    Vec3 end = origin + dir * distance;
    float length = distance;
    if (!fovIgnoreRaycast) {
      const int n = engine::Physics::RaycastAll(engine::Ray{origin, dir}, fovHitResults.data(), kMaxFovHits, distance,
                                                kConeMask);
      int nearest = -1;
      for (int h = 0; h < n; ++h)
        if (nearest < 0 || fovHitResults[h].distance < fovHitResults[nearest].distance) nearest = h;
      if (nearest >= 0) {
        end = fovHitResults[nearest].point;
        length = fovHitResults[nearest].distance;
      }
    }
    fovRaycastInfo.emplace_back(end, length);
  }

  fovVertices.emplace_back(0, kConeLift, 0);
  fovUVs.emplace_back(0.5f, 1.0f);
  for (const FOVRaycastInfo& ray : fovRaycastInfo) {
    fovVertices.push_back(t.InverseTransformPoint(ray.vertexPosition));
    fovUVs.emplace_back(0.5f, distance > 0 ? 1.0f - ray.distance / distance : 0.0f);
  }
  for (uint32_t k = 0; k + 2 <= static_cast<uint32_t>(rays); ++k) {
    fovTriangles.push_back(0);
    fovTriangles.push_back(k + 1);
    fovTriangles.push_back(k + 2);
  }

  mesh->Clear();
  mesh->SetVertices(fovVertices);
  mesh->SetTriangles(fovTriangles);
  mesh->SetUVs(fovUVs);
  mesh->RecalculateNormals();
}

}  // namespace Ombrel::Items
