/*
 * Runs many plays in one process and gathers what goes wrong instead of stopping at it. Run
 * installs a log sink, then in each round has the player killed once through DieAndRetry, sends
 * the listed levels through Autoplayer, and samples resident memory. The sink and the end-of-play
 * callback share one label, which Run sets before each play so that a stray log line can be traced
 * to it. Result then judges the collected lists and samples.
 */
#include "bot/Soak.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "bot/Autoplayer.h"
#include "bot/Finger.h"
#include "bot/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "services/VeyController.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

namespace {

constexpr int kDeathFrames = 900;  // for the fall, the retry and the new build
// The press falls on frames 0, 30, 60 and so on with the release one frame later, so at most 30
// taps fit into the 900 frames.
constexpr int kTapEvery = 30;

// The identity of the save file: a save is written to a new file put in
// place of the old one, so a write changes it.
ino_t SaveIdentity(GameSession& session) {
  const auto* vey = session.Rt().FindComponent<Vey::VeyController>(true);
  struct stat st {};
  // Zero means that there is no save to identify, so it must not be compared as if it were a file.
  return vey && ::stat(vey->SaveFilePath().c_str(), &st) == 0 ? st.st_ino : 0;
}

// The application sent to the background and back, a frame each; whether
// the pause wrote the save.
bool PauseAndResume(GameSession& session) {
  const ino_t before = SaveIdentity(session);
  session.Rt().SendApplicationPause(true);
  session.Step();
  const ino_t after = SaveIdentity(session);
  session.Rt().SendApplicationPause(false);
  session.Step();
  // A save that appears for the first time counts as written (before is 0, after is not); a
  // missing file does not.
  return after != 0 && after != before;
}

// Asks about the player only once a controller exists, and wants the same level back, so that
// moving on to another one does not pass for a retry.
bool LevelRunsAgain(int64_t level) {
  const GameController* game = GameController::Instance();
  const Items::Actor* player = game ? Actors::Player::PlayerActor() : nullptr;
  return game && !game->IsRetrying() && game->CurrentLevel() == level && game->stage && game->stage->IsReady() &&
         player && !player->IsDead();
}

}  // namespace

double Soak::ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  // The first two fields of statm are total and resident size in pages; 2560 resident pages of
  // 4096 bytes give 10.0 MB.
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Empty entries are skipped because an empty string is found in any line and would excuse them
// all.
bool Soak::IsExpected(const std::string& line, const std::vector<std::string>& expected) {
  return std::any_of(expected.begin(), expected.end(),
                     [&](const std::string& e) { return !e.empty() && line.find(e) != std::string::npos; });
}

std::string Soak::DieAndRetry(int64_t level) {
  GameSession session(level);
  Items::Actor* player = session.Player();
  if (!player) return "level " + std::to_string(level) + ": no player";
  player->Kill();
  // Latched, because LevelRunsAgain can hold only after IsRetrying has gone back to false; it also
  // ends the tapping.
  bool retried = false;
  for (int f = 0; f < kDeathFrames; ++f) {
    // A tap now and then, as a person does until the game takes it.
    const engine::Vec2 at{Finger::kPivotX, Finger::kPivotY};
    if (!retried && f % kTapEvery == 0) engine::Input::OnPointerPress(at);
    if (!retried && f % kTapEvery == 1) engine::Input::OnPointerRelease(at);
    session.Step();
    const GameController* game = GameController::Instance();
    if (game && game->IsRetrying()) retried = true;
    if (retried && LevelRunsAgain(level))
      return PauseAndResume(session) ? "" : "level " + std::to_string(level) + ": the pause wrote no save";
  }
  // Reached only when the frames run out; the latch tells which half of the sequence failed.
  return "level " + std::to_string(level) + (retried ? ": the retry did not build the level again"
                                                     : ": the tap after the death did not retry");
}

double Soak::Result::GrowthMB() const {
  // Samples of 100, 103 and 102 MB give 3; the result is negative when all later rounds lie below
  // the first.
  if (residentMB.size() < 2) return 0;
  return *std::max_element(residentMB.begin() + 1, residentMB.end()) - residentMB.front();
}

bool Soak::Result::Passed(double growthLimitMB) const {
  // A run without samples does not pass, and growth equal to the limit fails too.
  return unexpected.empty() && failures.empty() && !residentMB.empty() && GrowthMB() < growthLimitMB;
}

std::string Soak::Result::Curve() const {
  std::string out;
  char line[64];
  for (size_t r = 0; r < residentMB.size(); ++r) {
    std::snprintf(line, sizeof line, "round %zu: %.1f MB\n", r + 1, residentMB[r]);
    out += line;
  }
  return out;
}

Soak::Result Soak::Run(const Options& options) {
  Result result;
  std::string where;
  // The sink holds references to locals of this function, hence its removal before the return.
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Info) return;
    const std::string line(text);
    if (!IsExpected(line, options.expectedLines))
      result.unexpected.push_back(where + (level == engine::LogLevel::Error ? ": error: " : ": warning: ") + line);
  });
  auto say = [&](const std::string& line) {
    if (options.progress) options.progress(line);
  };
  const auto started = std::chrono::steady_clock::now();
  Autoplayer::Options play;
  play.atEnd = [&](GameSession& session) {
    if (!PauseAndResume(session)) result.failures.push_back(where + ": the pause wrote no save");
  };
  // The test for levels also keeps the modulo below from dividing by zero.
  for (int round = 1; round <= options.rounds && !options.levels.empty(); ++round) {
    const std::string roundName = "round " + std::to_string(round);
    // A different level is lost each round.
    const int64_t dying = options.levels[static_cast<size_t>(round - 1) % options.levels.size()];
    where = roundName + ", death on level " + std::to_string(dying);
    // An exception becomes a failure entry, so one broken play does not end the soak.
    try {
      if (std::string failed = DieAndRetry(dying); !failed.empty()) result.failures.push_back(roundName + ", " + failed);
    } catch (const std::exception& e) {
      result.failures.push_back(where + ": " + e.what());
    }
    for (int64_t level : options.levels) {
      std::vector<Route> routes = {Route::Fight};
      if (options.stealthLevels.count(level)) routes.push_back(Route::Stealth);
      for (Route route : routes) {
        where = roundName + ", level " + std::to_string(level) + " " + RouteName(route);
        LevelReport r;
        try {
          r = Autoplayer::Play(level, route, play);
        } catch (const std::exception& e) {
          // Play returned nothing here, so the report gets its identity by hand for the lines
          // below.
          r.level = level;
          r.route = route;
          r.note = e.what();
        }
        if (!r.won) result.failures.push_back(where + ": not won (" + r.note + ")");
        say(roundName + " " + r.MachineLine());
      }
    }
    // Sampled after the round's plays, so the baseline from round 1 already includes one pass over
    // the levels.
    result.residentMB.push_back(ResidentMB());
    char line[96];
    std::snprintf(line, sizeof line, "%s: resident %.1f MB", roundName.c_str(), result.residentMB.back());
    say(line);
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  engine::Log::RemoveSink(sink);
  return result;
}

}  // namespace Ombrel::Bot
