#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bot/LevelReport.h"

namespace Ombrel::Bot {

// A long run of the whole game in one process: every level played, round
// after round, the way a player comes back to it. Each round plays every
// level on the fight route (and the stealth route on the chosen ones), with
// the application paused and resumed after each play (the save is written
// at every pause), and one play per round lost on purpose (the player is
// killed) and retried through the pointer. After each round the process's
// resident size is read. Every log line at warning or error level is kept;
// the run fails on any that is not on the expected list, on a play that is
// not won, on a pause that writes no save, on a death whose retry does not build the level again, and on
// resident growth past the limit after the first round.
class Soak {
 public:
  struct Options {
    int rounds = 10;
    std::vector<int64_t> levels;
    std::set<int64_t> stealthLevels;         // also played on the stealth route
    std::vector<std::string> expectedLines;  // warning or error lines allowed (text each must contain)
    double growthLimitMB = 5;                // largest resident growth over round 1's
    std::function<void(const std::string&)> progress;  // one line per play and round, if set
  };
  struct Result {
    std::vector<double> residentMB;         // after each round
    std::vector<std::string> unexpected;    // warning or error lines not expected, with where
    std::vector<std::string> failures;      // plays not won, retries that failed
    double seconds = 0;                     // real time of the whole run
    double GrowthMB() const;                // largest resident size after round 1 less round 1's; 0 with one round
    bool Passed(double growthLimitMB) const;
    std::string Curve() const;              // "round 1: 123.4 MB" lines
  };

  static Result Run(const Options& options);
  // The process's resident size in MB (from /proc/self/statm); 0 where unreadable.
  static double ResidentMB();
  // Plays `level` until the player is killed, then taps to retry as a
  // person would and waits for the level to be built again; pauses and
  // resumes the application there, which must write the save. Returns an empty string on success, or
  // what went wrong.
  static std::string DieAndRetry(int64_t level);
  // Whether `line` contains one of `expected`.
  static bool IsExpected(const std::string& line, const std::vector<std::string>& expected);
};

}  // namespace Ombrel::Bot
