#pragma once
#include <memory>
#include <string>

#include "actors/Guard.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace Ombrel::Actors {

// A guard that fights hand to hand. Before the alarm it stands, or patrols
// the Waypoints item its payload names, and raises the alarm when the player
// stays in its sight (see Guard). On alert it chases the player; once he is
// in sight within `hitDistance` it stops, faces him for the 2 s cooldown
// and swings: when the "attack" animation is 35 % played, a player still
// within `hitDistance` loses 30 health. After the cooldown it chases again.
// 150 health; at 0 it dies (see Guard). Distances in world units, times in
// seconds. Allocates nothing per frame.
class GuardMelee : public Guard {
 public:
  GuardMelee() : Guard(kHealth) {}
  static constexpr float kHealth = 150;
  static constexpr float kStrikeDamage = 30;
  static constexpr float kStrikeAt = 0.35f;      // share of the swing when it lands
  static constexpr float kStrikeCooldown = 2;    // seconds before chasing again

  bool isActorSwing = false;  // the swing sound of this strike has played
  float hitDistance = 2.2f;   // reach of the strike, and the chase's catch distance
  std::shared_ptr<engine::AudioClip> swingClip, characterHitClip;  // template-set

  // Whom the current strike is aimed at; null when no strike is pending.
  Items::Actor* Target() const { return target_.Get(); }

 protected:
  void UpdateOnAlert(Items::Actor& actor) override;
  void UpdateAttack(Items::Actor& actor) override;

 private:
  void Brain_OnCatchUp(Items::Actor& caught) override;
  void Strike();
  void Hit();
  engine::Ref<Items::Actor> target_;
};

}  // namespace Ombrel::Actors
