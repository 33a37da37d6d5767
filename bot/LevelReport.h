#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Ombrel::Bot {

// How the automated player plays a level: straight for the objectives,
// fighting whatever the alarm brings (Fight), or unseen, planning around
// every watcher and beam and fighting only if the alarm goes off anyway
// (Stealth).
enum class Route { Fight, Stealth };
const char* RouteName(Route route);

// The outcome of one play of one level.
struct LevelReport {
  int64_t level = 0;
  Route route = Route::Fight;
  bool won = false;
  float seconds = 0;     // game time from the level's first frame to the end
  bool alarm = false;    // the alarm was raised at some point
  float health = 0;      // the player's, at the end
  int shots = 0;         // fired by the player
  int kills = 0;         // stealth kills
  std::string note;      // why it was lost, or what went differently
  std::string stateHash;  // of a recorded play: its recording's "state hash"; else empty
  // Where the player walked (x, z, relative to the stage), a point each time
  // he had gone a quarter unit on, when the play was asked to keep it
  // (Autoplayer::Options::keepPath); else empty.
  std::vector<engine::Vec2> path;

  // One line a program can read: a JSON object (with "path" as [x, z]
  // pairs when there is one).
  std::string MachineLine() const;
  // Whether the play meets what the route asks: a win, and for a stealth
  // play that must stay unseen, no alarm.
  bool Meets(bool mustStayUnseen) const { return won && !(mustStayUnseen && alarm); }
};

// The reports as a table for people, one row each.
std::string ReportTable(const std::vector<LevelReport>& reports);

}  // namespace Ombrel::Bot
