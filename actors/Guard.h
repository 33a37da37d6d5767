#pragma once
#include <memory>
#include <string>

#include "actors/Enemy.h"
#include "stage/PayloadDefaults.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace Ombrel::Actors {

// What the melee and the ranged guard share: the shout and the alarm when
// the living player stays in sight (the sight reports him from his second
// consecutive frame in the cone, so a one-frame glimpse raises nothing); the
// alerted pose, once per guard, under a pooled "alarmed" marker once the
// alarm has been raised anywhere in the level; and the end: the death
// effect, the death animation, `stayDeadMaxTime` seconds lying still, then
// sinking 1 unit a second for `deadCounterMaxTime` seconds, then removal.
// The marker goes back to the pool when the guard dies. The payload names
// the route to patrol.
class Guard : public Enemy {
 public:
  struct Data {
    std::string waypointId;  // the route to patrol; empty: none
    template <class V>
    void Visit(V& v) {
      v("waypointId", waypointId);
    }
  };

  bool isAlerted = false;       // has reacted to the alarm
  bool isPlayerOnSight = false;  // has seen the player at least once
  float attackCooldown = 0;     // seconds
  float deadCounter = 0;          // seconds sunk so far
  float deadCounterMaxTime = 2;   // seconds of sinking before removal; 0 or less removes at once
  float stayDeadCounter = 0;      // seconds lain still so far
  float stayDeadMaxTime = 1;      // seconds lying still before sinking; 0 or less sinks at once
  std::shared_ptr<engine::AudioClip> heyClip;  // template-set: the shout on first spotting the player
  Data data;

  // Starts from the template's record; an empty text keeps it all.
  void Deserialize(const std::string& text) override;
  std::string Serialize() override;
  void DescribePayload(std::vector<Plexa::PayloadField>& out) override;
  void OnStageReady() override;

  void Start() override;
  // A guard's frame: held in place while standing; dead, it runs its end;
  // alive, it reacts to the alarm, acts on alert (UpdateOnAlert) or
  // patrols, attacks (UpdateAttack), steps its brain, and dies once its
  // health is gone.
  void Update() override;
  void OnDestroy() override;

 protected:
  explicit Guard(float health) : health_(health) {}

  // On alert, after reacting to the alarm: the chase or what leads to an attack.
  virtual void UpdateOnAlert(Items::Actor& actor) = 0;
  // Every frame it lives, before its brain steps: cooldowns, strikes, shots.
  virtual void UpdateAttack(Items::Actor& actor) = 0;
  // Just before it dies of lost health.
  virtual void OnHealthGone() {}

  void OnPlayerStays() override;
  // Once the alarm is raised: the mark over it (WorldCues), and the Alert state.
  void Alerted();
  // For a dead guard: lies still, sinks, is removed. False while alive.
  bool RunDeadSequence();
  // The death effect, then the actor dies.
  void Die();

 private:
  void HandBackMarker();
  Plexa::PayloadDefaults<Data> payloadDefaults_;
  bool marked_ = false;  // its mark was asked for and has not been ended
  float health_;  // base and starting value
};

}  // namespace Ombrel::Actors
