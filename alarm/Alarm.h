#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Object;
}

namespace Ombrel {

// The alarm of one level, on the level's root object (the stage's), shared by
// everything that raises or reads it. It goes one way only:
//
//   Calm --Raise()--> Raised --Advance() past the delay--> InForce
//   Raised or InForce --End()--> Ended
//
// and tells each change once, after the state has changed: `onRaised`,
// `onInForce`, `onEnded`. From Ended nothing leads back; a new level has a new
// alarm. The queries change nothing. Runs no frame hook of its own: its owner
// advances it, so the moment it comes into force follows the owner's update.
// Allocates nothing after its listeners are added.
class Alarm : public engine::Component {
 public:
  enum class State : uint8_t { Calm, Raised, InForce, Ended };

  // The alarm of the level rooted at `level`, added there on first use.
  static Alarm& On(engine::Object& level);

  // Calm -> Raised, with the delay count at 0; nothing in any other state.
  void Raise();
  // While Raised: counts `seconds` (frame time, >= 0) and comes into force
  // once `delaySeconds` have been counted (0 or less: at this call). A float
  // sum of frame lengths falls short of the delay by its rounding, so the
  // count is taken as there within a ten-thousandth of the delay. Nothing in
  // any other state.
  void Advance(float seconds, float delaySeconds);
  // Raised or InForce -> Ended; nothing when Calm or Ended.
  void End();

  State GetState() const { return state_; }
  // Raised at some time in this level (also when in force or ended).
  bool IsRaised() const { return state_ != State::Calm; }
  bool IsInForce() const { return state_ == State::InForce; }
  // Seconds counted since the alarm was raised; stops growing in force.
  float DelayCounter() const { return delayCounter_; }

  engine::Event<> onRaised;
  engine::Event<> onInForce;
  engine::Event<> onEnded;

 private:
  State state_ = State::Calm;
  float delayCounter_ = 0;
};

}  // namespace Ombrel
