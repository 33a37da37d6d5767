#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/SceneSingleton.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace Ombrel {
class Alarm;
}

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

class Aim;
class FindActor;

// The player's character, one per level (Player::Instance()). It marks its
// actor as the player before the first frame; spawned by a stage, it takes
// that level's alarm, and while the alarm is in force it
// picks the best combat target within Global::PlayerCombatTargetRadius and,
// while standing, turns to it and shoots at its attack rate (8 shots a
// second): the first shot of a volley waits for the "aim" pose and an aim
// error below Global::PlayerMinAngleBeforeAiming degrees. Moving, it holds
// fire, releases the aim and drops its shooting pose at once; standing
// again, the next volley starts with the aim. It kills its actor when its
// health runs out, plays two footsteps per
// 0.6 s cycle while moving and starts the dust when running. Once dead it
// does nothing more. Allocates nothing per frame.
class Player : public Mirel::SceneSingleton<Player> {
 public:
  static constexpr float kShotDamage = 15;
  static constexpr float kShotSpread = 3;  // degrees either way
  static constexpr float kAttackRate = 8;  // shots per second

  float attackCooldown = 0;  // seconds until the next shot may fire
  float runDuration = 0;     // seconds into the footstep cycle

  Items::Actor* GetActor() const { return actor_.Get(); }
  FindActor* GetFindActor() const { return findActor_.Get(); }
  Aim* GetAim() const { return aim_.Get(); }
  Items::Actor* CombatTarget() const { return combatTarget_.Get(); }

  // --- template settings ---
  engine::Ref<engine::Object> markerPistol;        // where shots start
  engine::Ref<engine::Object> shootMuzzleObject;   // shown from a shot to the next cooldown reset
  engine::Ref<engine::Object> dustParticleObject;  // switched on when running
  std::shared_ptr<engine::AudioClip> shootClip;
  std::vector<std::shared_ptr<engine::AudioClip>> runClip;  // must not be empty
  uint8_t step = 0;  // footstep phase in the cycle: 0, 1 or 2

  // Raised by each coin that reaches the player.
  engine::Event<> onCoinCollected;

  // The player's actor in the current scene, or null.
  static Items::Actor* PlayerActor();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ResetCooldown(float multiplier);
  void Fight();
  void Shoot();
  void Footsteps();
  engine::Ref<Items::Actor> actor_;
  engine::Ref<FindActor> findActor_;
  engine::Ref<Aim> aim_;
  engine::Ref<Items::Actor> combatTarget_;
  engine::Ref<Alarm> alarm_;
};

}  // namespace Ombrel::Actors
