/*
 * Works out which actors a view cone sees and draws that cone as a mesh. Detect takes candidates
 * from FindActor, filters them by angle and line of sight, then compares them with sightedActors_
 * to raise the enter, stay and exit events. Draw casts its own rays and rebuilds the mesh from
 * them, without using the sightings. Awake has to come before either pass, since it finds the
 * components, creates the mesh and fixes the ray count.
 */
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

namespace Ombrel::Actors {

using engine::Vec2;
using engine::Vec3;

namespace {
// What stops a drawn cone ray: level geometry, not characters.
const int kConeMask = ~(engine::LayerMask::Of(engine::Layers::Actor) |
                        engine::LayerMask::Of(engine::Layers::IgnoreRaycast));
}  // namespace

void Sight::Awake() {
  actor_ = GetComponent<Items::Actor>();
  findActor_ = GetComponent<FindActor>();
  actors_.reserve(kMaxActors);
  // Last frame's actors and this frame's newcomers sit side by side until
  // the lost ones are taken out.
  sightedActors_.reserve(2 * kMaxActors);
  exitActors_.reserve(2 * kMaxActors);
  if (engine::MeshFilter* filter = fovMeshFilter.Get()) {
    fovMesh_ = engine::Mesh::Create("view cone");
    filter->mesh = fovMesh_;
    // 60 degrees at a smoothness of 0.3 gives 18 steps of about 3.33 degrees, so 19 rays, 20
    // vertices with the apex and 54 triangle indexes. Later changes to fieldOfView alter neither
    // the count nor the step.
    fovRaycastCount_ = std::nearbyint(fieldOfView * fovSmoothness);  // halves to even
    if (!(fovRaycastCount_ > 0)) fovRaycastCount_ = 0;  // a closed cone: one ray, nothing drawn
    fovRaycastStepSize_ = fovRaycastCount_ > 0 ? fieldOfView / fovRaycastCount_ : 0.0f;
    const size_t rays = static_cast<size_t>(fovRaycastCount_) + 1;
    fovRaycastInfo_.reserve(rays);
    fovVertices_.reserve(rays + 1);
    fovUVs_.reserve(rays + 1);
    fovTriangles_.reserve(3 * (rays - 1));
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
  // The filter may have been given another mesh since; that one is left in place.
  if (filter->mesh == fovMesh_) filter->mesh.reset();
  fovMesh_.reset();
  fovMeshFilter = nullptr;
}

bool Sight::IsActorInSight(const Items::Actor* a) const {
  if (!a) return false;
  return std::any_of(sightedActors_.begin(), sightedActors_.end(), [a](const auto& e) { return e.first == a; });
}

// Yaw 0 gives +Z and 90 gives +X.
Vec3 Sight::DirectionFromAngle(float angleInDegrees, bool convertToRelative) const {
  if (convertToRelative) angleInDegrees += GetTransform().EulerAngles().y;
  const float r = angleInDegrees * engine::math::Deg2Rad;
  return Vec3(std::sin(r), 0, std::cos(r));
}

// One hit without an Actor is enough, so the order of the hits does not matter.
bool Sight::Blocked(const Vec3& from, const Vec3& dir, float length) {
  const int n = engine::Physics::RaycastAll(engine::Ray{from, dir}, sightHitResults.data(), kMaxSightHits, length,
                                            engine::Physics::DefaultRaycastLayers);
  for (int i = 0; i < n; ++i)
    if (!sightHitResults[i].collider->GameObject().GetComponent<Items::Actor>()) return true;
  return false;
}

void Sight::Detect() {
  const Items::Actor* owner = actor_.Get();
  if (!owner || owner->IsDead()) {
    // Sightings are dropped without onExit, so listeners get no closing call when the owner dies.
    actors_.clear();
    sightedActors_.clear();
    return;
  }
  FindActor* finder = findActor_.Get();
  if (!finder) return;
  finder->Execute(distance, actors_);

  if (!fovIgnoreRaycast) {
    const engine::Transform& t = GetTransform();
    const Vec3 own = t.Position();
    // The ray starts one unit up but keeps the direction between the two origins, so it runs
    // parallel to that line instead of dipping towards the target's origin.
    const Vec3 eye = own + t.Up();
    const Vec3 centre = engine::math::Euler(0, angleOffset, 0) * t.Forward();
    const float halfAngle = fieldOfView * 0.5f;
    std::erase_if(actors_, [&](Items::Actor* candidate) {
      const Vec3 d = candidate->GetTransform().Position() - own;
      const Vec3 dir = engine::math::Normalized(d);
      // The limit itself is outside: a 60 degree cone takes angles below 30 from its centre. The
      // angle is measured in three dimensions, so a height difference counts too.
      if (!(engine::math::Angle(dir, centre) < halfAngle)) return true;
      return Blocked(eye, dir, glm::length(d));
    });
  }

  // Stamps what is seen in this pass; entries still carrying an older number after the loop are
  // the lost ones.
  const uint64_t frame = engine::Time::FrameCount();
  for (Items::Actor* a : actors_) {
    auto it = std::find_if(sightedActors_.begin(), sightedActors_.end(), [a](const auto& e) { return e.first == a; });
    if (it != sightedActors_.end()) {
      it->second = frame;
      onStay.Invoke(a);
    } else {
      // Stored before the event, so IsActorInSight already answers true inside an onEnter
      // listener.
      sightedActors_.emplace_back(engine::Ref<Items::Actor>(a), frame);
      onEnter.Invoke(a);
    }
  }

  // Collected first, because erasing from sightedActors_ while walking it would invalidate the
  // loop.
  exitActors_.clear();
  for (const auto& [a, seen] : sightedActors_)
    if (seen != frame) exitActors_.push_back(a);
  for (const engine::Ref<Items::Actor>& lost : exitActors_) {
    // Raw pointers still tell entries apart when their actors have been destroyed. Erasing before
    // onExit makes IsActorInSight answer false inside the listener.
    auto it = std::find_if(sightedActors_.begin(), sightedActors_.end(),
                           [&lost](const auto& e) { return e.first.Raw() == lost.Raw(); });
    if (it != sightedActors_.end()) sightedActors_.erase(it);
    if (Items::Actor* a = lost.Get()) onExit.Invoke(a);
  }
}

void Sight::UseAlarm(Alarm& alarm) { alarm_ = &alarm; }

void Sight::Draw() {
  engine::MeshFilter* filter = fovMeshFilter.Get();
  if (!filter || !filter->GameObject().ActiveSelf()) return;
  const Alarm* alarm = alarm_.Get();
  const Items::Actor* owner = actor_.Get();
  if ((alarm && alarm->IsInForce()) || (owner && owner->IsDead())) {
    filter->GameObject().SetActive(false);  // for good: nothing switches it back on
    return;
  }
  engine::Mesh* mesh = fovMesh_.get();
  if (!mesh) return;

  fovRaycastInfo_.clear();
  fovVertices_.clear();
  fovUVs_.clear();
  fovTriangles_.clear();

  const engine::Transform& t = GetTransform();
  const float yaw = t.EulerAngles().y;
  const Vec3 origin = t.Position() + Vec3(0, kConeLift, 0);
  const int rays = static_cast<int>(fovRaycastCount_) + 1;
  for (int i = 0; i < rays; ++i) {
    // Rays run from left to right: with yaw and offset 0, a 60 degree cone goes from -30 to +30.
    const float a = yaw + angleOffset - fieldOfView * 0.5f + static_cast<float>(i) * fovRaycastStepSize_;
    const Vec3 dir = DirectionFromAngle(a, false);
    Vec3 end = origin + dir * distance;
    float length = distance;
    if (!fovIgnoreRaycast) {
      const int n = engine::Physics::RaycastAll(engine::Ray{origin, dir}, fovHitResults.data(), kMaxFovHits, distance,
                                                kConeMask);
      // The search does not count on the hits being sorted by distance.
      int nearest = -1;
      for (int h = 0; h < n; ++h)
        if (nearest < 0 || fovHitResults[h].distance < fovHitResults[nearest].distance) nearest = h;
      if (nearest >= 0) {
        end = fovHitResults[nearest].point;
        length = fovHitResults[nearest].distance;
      }
    }
    fovRaycastInfo_.emplace_back(end, length);
  }

  fovVertices_.emplace_back(0, kConeLift, 0);
  fovUVs_.emplace_back(0.5f, 1.0f);
  for (const FOVRaycastInfo& ray : fovRaycastInfo_) {
    fovVertices_.push_back(t.InverseTransformPoint(ray.vertexPosition));
    // With a distance of 6, a ray cut at 1.5 gets v = 0.75.
    fovUVs_.emplace_back(0.5f, distance > 0 ? 1.0f - ray.distance / distance : 0.0f);
  }
  // Vertex 0 is the apex, so step k joins it to vertices k + 1 and k + 2; 19 rays give 18
  // triangles, a single ray none.
  for (uint32_t k = 0; k + 2 <= static_cast<uint32_t>(rays); ++k) {
    fovTriangles_.push_back(0);
    fovTriangles_.push_back(k + 1);
    fovTriangles_.push_back(k + 2);
  }

  mesh->Clear();
  mesh->SetVertices(fovVertices_);
  mesh->SetTriangles(fovTriangles_);
  mesh->SetUVs(fovUVs_);
  mesh->RecalculateNormals();
}

}  // namespace Ombrel::Actors
