#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "boot/LevelChoice.h"
#include "bot/LevelReport.h"

namespace Ombrel::Bot {

class GameSession;

// The automated player: plays one level of type "main" from its first frame
// to its door through the pointer alone (GameSession, Finger), the way a
// person would, and reports how it went.
//
// Both routes open every chest (in the order that makes the shortest walk
// to the door) and leave through the door. On the fight route the player
// walks straight there and, once the alert is in force, fights: he stands
// still (and so shoots) while an enemy is near and in plain view, and goes
// after the nearest one otherwise, until none lives. On the stealth route
// the level is first played without him to learn what every guard, dog,
// camera and beam does over time (a Forecast); his walk is then planned
// through space and time so that no cone or lit beam ever touches him
// (TimePlanner over a Danger), and a guard or dog in the way is killed
// silently by standing beside it while it stands idle. The plan is made
// again after every kill, when he strays from it, and, with the forecast
// recorded again (the play so far replayed frame by frame), when the level
// stops doing what was forecast. If the alarm goes off anyway he fights as
// on the fight route. Deterministic: the same level and route give the
// same play. A play that could not write its recording is not won (the
// note says why).
class Autoplayer {
 public:
  struct Options {
    float timeLimit = 240;        // game seconds before the play counts as lost
    float forecastSeconds = 150;  // how far the first forecast looks
    int maxForecasts = 5;         // recordings of the forecast per play
    std::function<void(const std::string&)> trace;  // progress lines, if set
    // Where the play is written as a recording ("ombrel --replay" plays it):
    // the input of the last session, from its first boot frame to the end.
    std::filesystem::path record;
    // Keep where the player walked in the report (LevelReport::path).
    bool keepPath = false;
    // Called with the session once the play has ended (won or not), before
    // it is torn down; may step it further.
    std::function<void(GameSession&)> atEnd;
  };

  // A shipped level by its number, or any level choice (a level source or
  // compiled bytes the caller holds: reported as level 1).
  static LevelReport Play(const LevelChoice& level, Route route, const Options& options);
  static LevelReport Play(int64_t level, Route route, const Options& options) {
    return Play(LevelChoice::Shipped(level), route, options);
  }
  // The level as the player's planning sees it, drawn in text, +z up: one
  // character per walk cell across and per two cells up ('#' no room for
  // the body, '.' walkable, 'c' a chest's zone, 'D' the door's, 'P' the
  // player, 'G' a guard, 'd' a dog, 'K' a camera, '=' a laser beam); with
  // `dangerFrame` at 0 or more, '*' where the player must not be then.
  static std::string DrawMap(int64_t level, int dangerFrame = -1);
  static LevelReport Play(int64_t level, Route route) { return Play(level, route, Options()); }
};

}  // namespace Ombrel::Bot
