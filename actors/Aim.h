#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

class LineProjector;
class ProjectileForward;

// Gunplay of a character that shoots: turns the character towards a locked
// target (snapping, or by the actor's turn rate each frame), reports the
// remaining aiming error, draws pooled aim lines and fires pooled
// projectiles. The gun points `forwardAngleDrift` degrees (about world up)
// off the body's forward: the body faces the target turned by +drift, and
// shots are turned back by -drift, so they fly at the target.
// Angles are in degrees. Allocates nothing per frame once its line list has
// grown to the most lines it holds at once.
class Aim : public engine::Component {
 public:
  // Up to kLineRoom lines at once are drawn without allocating.
  static constexpr size_t kLineRoom = 4;
  std::vector<engine::Ref<LineProjector>> allLines;
  engine::Ref<engine::Object> target;  // none: no lock
  bool smoothLock = false;
  float forwardAngleDrift = 0;  // template-set

  Items::Actor* GetActor() const { return actor_.Get(); }

  // Locks onto `target` (null releases the lock).
  void LockTarget(engine::Transform* target, bool smooth);
  // 0 without a target; else the unsigned angle, 0..180, between the
  // character's forward and the drift-corrected direction to the target.
  float AngleToTarget() const;

  // A line from the pool under `id`, living beside the character, from
  // `start` towards `target` or along `direction`; null when the pool has
  // no such id.
  LineProjector* Draw(std::string_view id, engine::Transform* start, engine::Transform* target);
  LineProjector* Draw(std::string_view id, engine::Transform* start, const engine::Vec3& direction);
  // Hands back every line drawn by this aim that is still out.
  void ClearLines();

  // Fires one projectile of the pool `spawnerId` from `startPosition` along
  // `direction` turned back by the drift; null when there is no spawner or
  // no such pool. A body of the other side between this character and
  // `startPosition` (point-blank range) is struck all the same: the flight
  // then starts from the character's centre line at that height.
  ProjectileForward* FireProjectileForward(Items::Actor* owner, std::string_view spawnerId, const engine::Vec3& startPosition,
                                           const engine::Vec3& direction, float damage);

  // `direction` turned about world up by forwardAngleDrift x multiplier.
  engine::Vec3 CorrectDirection(const engine::Vec3& direction, float multiplier) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Where a shot from `muzzle` sets off (see FireProjectileForward).
  engine::Vec3 LaunchPoint(const Items::Actor* owner, const engine::Vec3& muzzle) const;
  LineProjector* CreateLineProjector(std::string_view id);
  // The flat unit direction to the target, or zero.
  engine::Vec3 DirectionToTarget() const;
  engine::Ref<Items::Actor> actor_;
};

}  // namespace Ombrel::Actors
