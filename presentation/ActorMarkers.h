#pragma once
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {
class Object;
}

namespace Ombrel::Items {
class Actor;
}

namespace Ombrel {

class HealthBar;
class Indicator;

// The markers of one Runtime's characters, shown as the world's cues ask
// (Actors::WorldCues): a pooled health bar over and a ring under every
// targetable actor from its wake, in the player's look for the player; a
// pooled "alarmed" mark over a guard that reacted to the alarm, until it
// dies; a pooled damage number over an actor the player's side struck. All
// are taken from the current spawner (nothing without one) and handed back
// when their actor goes, unless they serve another actor by then. Made when
// the game's presentation templates are registered.
class ActorMarkers : public engine::RuntimeSystem {
 public:
  explicit ActorMarkers(engine::Runtime& rt);

  // What an actor shows now (null when it has none, or it went to another).
  HealthBar* HealthBarOf(const Items::Actor& actor) const;
  Indicator* IndicatorOf(const Items::Actor& actor) const;
  engine::Object* AlarmedMarkOf(const Items::Actor& actor) const;
  // The same, through the actor's Runtime (null when it has no markers).
  static HealthBar* HealthBarFor(const Items::Actor& actor);
  static Indicator* IndicatorFor(const Items::Actor& actor);
  static engine::Object* AlarmedMarkFor(const Items::Actor& actor);

 private:
  struct Marks {
    engine::Ref<Items::Actor> actor;
    engine::Ref<HealthBar> bar;
    engine::Ref<Indicator> ring;
    engine::Ref<engine::Object> alarmed;
  };
  static constexpr size_t kReservedActors = 64;

  Marks* Find(const Items::Actor& actor);
  const Marks* Find(const Items::Actor& actor) const;
  Marks& Of(Items::Actor& actor);
  void Show(Items::Actor& actor);
  void HandBackAlarmed(Marks& marks, const Items::Actor& guard);
  void HandBack(Items::Actor& actor);

  std::vector<Marks> marks_;
  std::vector<engine::Connection> connections_;
};

}  // namespace Ombrel
