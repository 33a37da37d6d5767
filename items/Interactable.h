#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Ombrel::Items {

class Actor;
class CountdownTimer;

// A timed interaction zone on its object's trigger volume: the player stands
// in it for `data.interactCount` periods of `data.interactDuration` seconds
// (game time) to complete it. While he is inside, a pooled "countdown_timer"
// marker over the zone shows the current period's progress (0 to 1).
// Leaving restarts the current period from 0 and keeps the periods done.
// OnComplete is raised once, when the last period ends; after that, and from
// the start when `interactCount` is 0 or less, entering does nothing. Other
// actors and a second entry of the player inside are ignored. Without a
// marker (no spawner, or no such pool) nothing is counted. If the player
// inside is destroyed, OnFailed is raised once and the zone is idle again.
// Allocates nothing per frame.
class Interactable : public engine::Component {
 public:
  struct Data {
    int32_t interactCount = 1;    // rounds of standing inside to complete; 0 or less: one round
    float interactDuration = 1;   // seconds of one round; 0 or less: a round a frame
    template <class V>
    void Visit(V& v) {
      v("interactCount", interactCount);
      v("interactDuration", interactDuration);
    }
  };

  int32_t interactCounter = 0;
  float interactTimer = 0;
  engine::Ref<CountdownTimer> countdownTimer;
  engine::Ref<Actor> actorPlayer;
  Data data;

  void Initialize(const Data& d) { data = d; }
  bool IsComplete() const { return interactCounter >= data.interactCount; }
  engine::Event<>& OnComplete() { return onComplete_; }
  engine::Event<>& OnFailed() { return onFailed_; }
  // Whether a player is being counted in the zone now (his marker is shown).
  bool IsInProgress() const { return static_cast<bool>(countdownTimer); }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Leave();
  engine::Event<> onComplete_, onFailed_;
};

}  // namespace Ombrel::Items
