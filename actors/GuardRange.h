#pragma once
#include <memory>
#include <string>

#include "actors/Guard.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace Ombrel::Actors {

class Aim;

// A guard with a pistol. Before the alarm it stands or patrols like the
// melee guard (see Guard). On alert it chases the player until it sees him
// within its sight's reach; then it stops, draws a warning line ("aim_1") at
// him and, snapping to face him every frame, aims for `aimDurationBase`
// seconds and fires a burst of `attackBurstBase` shots ("projectile_1", 10
// damage each) `attackBurstAimDuration` seconds apart. The aim timer's next
// expiry ends the burst: the line goes, and it rests `attackCooldownBase`
// seconds facing him before chasing again. 100 health; at 0 its line goes
// and it dies (see Guard). Times in seconds. Allocates nothing per frame.
class GuardRange : public Guard {
 public:
  GuardRange() : Guard(kHealth) {}
  static constexpr float kHealth = 100;
  static constexpr float kShotDamage = 10;

  float attackCooldownBase = 1;  // seconds of rest after a burst; 0 or less chases again at once
  float aimDuration = 0.5f;      // seconds until the next shot (aimDurationBase, then attackBurstAimDuration)
  float aimDurationBase = 0.5f;  // seconds of aiming before a burst's first shot; 0 or less shoots at once
  float aimDurationCounter = 0;  // seconds aimed so far
  bool isAiming = false;  // a burst is in progress
  int attackBurstBase = 3;  // shots in a burst; 0 or less: the burst ends at its first expiry, shotless
  int attackBurstCounter = 0;  // shots left; set to attackBurstBase before the first frame
  float attackBurstAimDuration = 0.2f;  // seconds between the shots of a burst; 0 or less: one a frame
  float attackBurstAimDurationCounter = 0;
  float attackBurstAttackCooldown = 0;
  // --- template settings ---
  engine::Ref<engine::Object> markerPistol;       // where shots start
  engine::Ref<engine::Object> markerLine;         // where the warning line starts
  engine::Ref<engine::Object> bulletShootMuzzle;  // shown from a burst's first shot until the rest
  std::shared_ptr<engine::AudioClip> shootClip;

  Aim* GetAim() const { return aim_.Get(); }

  void Awake() override;
  void Start() override;

 protected:
  void UpdateOnAlert(Items::Actor& actor) override;
  void UpdateAttack(Items::Actor& actor) override;
  void OnHealthGone() override;

 private:
  void Brain_OnCatchUp(Items::Actor& caught) override;
  void Burst();
  void Shoot();
  void LockOnPlayer();
  engine::Ref<Aim> aim_;
};

}  // namespace Ombrel::Actors
