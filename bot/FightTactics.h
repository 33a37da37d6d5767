#pragma once
#include <climits>
#include <optional>
#include <vector>

#include "bot/FingerFrame.h"

namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel::Bot {

class Finger;
class Objectives;
class PlayField;

// The fight route's steering, one frame at a time: straight for the
// objectives; once the alert is in force, keep out of a melee guard's reach
// and out of point-blank range, stand (the player shoots by himself) while
// an enemy is near and in plain view, go after the nearest one otherwise.
// Made once the session's level is ready.
class FightTactics {
 public:
  FightTactics(const PlayField& field, const Objectives& objectives) : field_(field), objectives_(objectives) {}

  // This frame's pointer events, the finger as it is now.
  FingerFrame Next(const Finger& finger);

 private:
  // How much room `p` leaves: the least, over the living enemies, of the
  // distance to each less what is kept from it (beyond a melee guard's
  // reach; out of point-blank range, where shots fly past, of the others).
  static float Room(const Flows::MainFlow& flow, engine::Vec2 p);
  // Where to step to keep out of reach, when too close: of the points
  // around that can be walked to straight, the one with the most room.
  std::optional<engine::Vec2> Evade(const Flows::MainFlow& flow, engine::Vec2 me) const;

  static constexpr int kObjectiveKey = -10;  // fieldTarget_ of an objective: this less the chest
  static constexpr int kNoField = INT_MIN;

  const PlayField& field_;
  const Objectives& objectives_;
  std::vector<float> walkField_;  // towards fieldTarget_
  int fieldTarget_ = kNoField;    // a walk cell, or an objective's key
  int fieldFrame_ = 0;            // when walkField_ was made
};

}  // namespace Ombrel::Bot
