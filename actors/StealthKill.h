#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

class FindActor;

// The silent close-range kill: whenever its character stands idle and an
// idle, living, non-passive actor is within `radius` units (to the victim's
// collider on the "Actor" layer), the character strikes ("attack", then back
// to "idle"), turns its body to the victim over 0.1 s and the victim dies at
// once: no damage, no sound, no alarm. One kill per strike; facing, the
// victim's awareness and the alarm play no part. A dead character kills
// nobody. Allocates nothing per frame (the candidate list holds 32).
class StealthKill : public engine::Component {
 public:
  static constexpr float kTurnSeconds = 0.1f;

  float radius = 1;  // template-set

  // Tries to kill one of this frame's candidates, drawn at random.
  void Execute();

  const std::vector<Items::Actor*>& Candidates() const { return actors_; }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<Items::Actor> actor_;
  engine::Ref<FindActor> findActor_;
  std::vector<Items::Actor*> actors_;  // this frame's candidates
};

}  // namespace Ombrel::Actors
