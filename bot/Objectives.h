#pragma once
#include <climits>
#include <string>
#include <vector>

#include "bot/Observer.h"

namespace Ombrel::Bot {

class PlayField;

// What a play goes for, in order: the level's chests in the order of the
// shortest walk from the player's start through all of them to the door
// (every order tried for up to seven chests, the nearest next one after
// that), then the door. Made once the session's level is ready.
class Objectives {
 public:
  explicit Objectives(const PlayField& field);

  // The chest to open next, or -1 when every chest is open (the door next).
  int NextChest() const;
  // The zone of a chest, or of the door for -1.
  Observer::Zone Zone(int chest) const;
  // Whether the body fits all the way from where the player stands to the
  // next objective, whatever watches it; when not, StuckNote says which
  // objective and from where.
  bool Reachable();
  const std::string& StuckNote() const { return stuckNote_; }

 private:
  const PlayField& field_;
  std::vector<size_t> chestOrder_;
  std::vector<float> reachField_;
  int reachChest_ = INT_MIN;
  std::string stuckNote_;
};

}  // namespace Ombrel::Bot
