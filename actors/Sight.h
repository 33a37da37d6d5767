#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RayHit.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace Ombrel {
class Alarm;
}

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

class FindActor;

// A horizontal view cone in front of its object, which always carries an
// Actor and a FindActor. Every frame, before the frame's updates, it works
// out which actors stand inside the cone with nothing but actors between:
// `onEnter` the first frame one is seen, `onStay` every later frame it is
// still seen, `onExit` the first frame it is not (an actor destroyed while
// seen is dropped without a call). After the frame's updates it draws the
// cone, cut short by walls, as a flat fan mesh into `fovMeshFilter`, whose
// object is expected to sit at this object's origin; a full-length ray ends
// at v = 0 and the apex has v = 1. Once the alarm it was given is in force or
// the owner is dead, the cone's object is switched off for good. A dead owner sees
// nobody. Angles are degrees, lengths world units. After creation neither
// pass allocates.
class Sight : public engine::Component {
 public:
  static constexpr int kMaxActors = 32;
  static constexpr int kMaxSightHits = 32;
  static constexpr int kMaxFovHits = 16;
  static constexpr float kConeLift = 0.02f;  // the drawn cone floats this far above the floor

  // Where one cone ray of this frame ends, and how long it is.
  struct FOVRaycastInfo {
    engine::Vec3 vertexPosition;
    float distance;
    FOVRaycastInfo(const engine::Vec3& vertexPosition_, float distance_)
        : vertexPosition(vertexPosition_), distance(distance_) {}
  };
  // Listeners are called in the order they were added, with the actor.
  class SightEvent : public engine::Event<Items::Actor*> {};

  // --- template settings ---
  float fieldOfView = 60;  // full opening, 0 to 360
  float distance = 6;      // reach
  // Sees everything within `distance` (no angle, no walls) and draws the
  // cone unclipped.
  bool fovIgnoreRaycast = false;
  engine::Ref<engine::MeshFilter> fovMeshFilter;  // where the cone is drawn; none draws nothing
  float fovSmoothness = 0.3f;                     // angular steps of the drawn cone per degree
  // Yaw of the cone's centre from the object's forward; set every frame by
  // whoever turns the cone (reset to 0 at creation).
  float angleOffset = 0;

  SightEvent onEnter, onStay, onExit;

  // Whether the latest detection saw `actor`.
  bool IsActorInSight(const Items::Actor* actor) const;
  // The unit vector on the ground plane at `angleInDegrees` of yaw, plus the
  // object's own yaw when `convertToRelative`.
  engine::Vec3 DirectionFromAngle(float angleInDegrees, bool convertToRelative) const;

  Items::Actor* Owner() const { return actor_.Get(); }
  // The level's alarm, given by the owner when the stage is ready; without
  // one the cone stays drawn whatever the level's alarm does.
  void UseAlarm(Alarm& alarm);
  // The cone rays of the latest drawing, in order from the left edge.
  const std::vector<FOVRaycastInfo>& RaycastInfo() const { return fovRaycastInfo_; }
  // Angular steps of the drawn cone (rays = steps + 1), fixed at creation.
  int RaycastCount() const { return static_cast<int>(fovRaycastCount_); }

  // The two passes, run by the SightSystem every frame.
  void Detect();
  void Draw();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Blocked(const engine::Vec3& from, const engine::Vec3& dir, float length);

  engine::Ref<Items::Actor> actor_;
  engine::Ref<FindActor> findActor_;
  engine::Ref<Alarm> alarm_;
  std::vector<Items::Actor*> actors_;                                   // this frame only
  std::vector<std::pair<engine::Ref<Items::Actor>, uint64_t>> sightedActors_;  // with the frame last seen
  std::vector<engine::Ref<Items::Actor>> exitActors_;
  std::array<engine::RayHit, kMaxSightHits> sightHitResults{};
  std::shared_ptr<engine::Mesh> fovMesh_;
  std::array<engine::RayHit, kMaxFovHits> fovHitResults{};
  std::vector<FOVRaycastInfo> fovRaycastInfo_;
  std::vector<engine::Vec3> fovVertices_;
  std::vector<engine::Vec2> fovUVs_;
  std::vector<uint32_t> fovTriangles_;
  float fovRaycastCount_ = 0;
  float fovRaycastStepSize_ = 0;
};

}  // namespace Ombrel::Actors
