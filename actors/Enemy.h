#pragma once
#include <memory>
#include <string>

#include "actors/ai/Brain.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/Item.h"

namespace engine {
class AudioClip;
}

namespace Ombrel {
class Alarm;
}

namespace Ombrel::AI::States {
class Alert;
class Chase;
class Idle;
class Patrol;
}  // namespace Ombrel::AI::States

namespace Ombrel::Items {
class Actor;
class Waypoints;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

// What the guards and the dog share: the level item of a character with an
// Actor, a Sight and a navigation agent on its object, its brain, the patrol
// route it names, and the count of seconds the living player has been in its
// sight without a break. Each kind decides the changes of state in its own
// per-frame update with the helpers below. The four states are made once per
// character and entered again as needed, so that a fight allocates nothing
// while the player stays the same.
class Enemy : public Plexa::Item {
 public:
  Items::Actor* GetActor() const { return actor_.Get(); }
  AI::Brain<Items::Actor>* Brain() const { return brain_.get(); }
  Items::Waypoints* Route() const { return waypoints_.Get(); }
  float PlayerSightedDuration() const { return playerSightedDuration_; }

  void Awake() override;
  void Start() override;
  // Takes the level's alarm and hands it to the sight; kinds that override
  // this call it first.
  void OnStageReady() override;

 protected:
  // Seconds the living player has been in sight without a break.
  float playerSightedDuration_ = 0;
  engine::Ref<Items::Waypoints> waypoints_;

  // The item named `id` as a route: none for an empty id or one that names
  // nothing; throws std::runtime_error (a level data error) for an item of
  // another type.
  void FindRoute(const std::string& id);
  // Called from the sight's onStay for the living player, after the count
  // has grown; the count is above 0 from the first call on.
  virtual void OnPlayerStays() = 0;

  // The agent waits while the actor neither walks nor runs, with no speed.
  void HoldAgentWhileStanding();
  // Off alert: a character standing idle with a route of at least one
  // waypoint starts patrolling it.
  void PatrolWhenIdle();
  // The chase's callback: the player is in sight within the catch distance.
  virtual void Brain_OnCatchUp(Items::Actor& target) = 0;
  // Changes to a chase of the scene's player that calls Brain_OnCatchUp once
  // it is in sight within `catchDistance`. Nothing without a player.
  void ChasePlayer(float catchDistance);
  void ChangeToIdle();
  void ChangeToAlert();
  bool IsChasing() const;
  bool IsIdleState() const;
  // Turns the object at once to face the player's position on the ground
  // plane; nothing without a player.
  void FacePlayer();
  // Plays `clip` on the effects source.
  static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  // Spawns the pooled object `id` at `position`; null without a spawner.
  static engine::Object* SpawnAt(const char* id, const engine::Vec3& position);
  // Raises the level's alarm (nothing before the stage is ready).
  void StartAlert();
  bool IsAlertExecuted() const;
  bool IsOnAlert() const;

 private:
  void Sight_OnStay(Items::Actor* a);
  void Sight_OnExit(Items::Actor* a);

  engine::Ref<Items::Actor> actor_;
  std::unique_ptr<AI::Brain<Items::Actor>> brain_;
  std::shared_ptr<AI::States::Idle> idle_;
  std::shared_ptr<AI::States::Alert> alert_;
  std::shared_ptr<AI::States::Patrol> patrol_;
  std::shared_ptr<AI::States::Chase> chase_;
  engine::Ref<Alarm> alarm_;
};

}  // namespace Ombrel::Actors
