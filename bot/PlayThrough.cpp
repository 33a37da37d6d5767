/*
 * Plays one level from start to report, one step per Advance. A step either opens a session, for a
 * stealth play after recording a forecast, or runs one frame: the tactics choose a finger frame,
 * the finger carries it out, the session steps and the tally looks at the result. When the
 * forecast no longer serves, the session is dropped, a longer forecast is made, and a new session
 * replays the logged finger frames to get back to the same point. At the end the report is filled
 * in while the session still exists.
 */
#include "bot/PlayThrough.h"

#include <algorithm>

#include "actors/Actor.h"
#include "bot/FightTactics.h"
#include "bot/GameSession.h"
#include "bot/Objectives.h"
#include "bot/PlayField.h"
#include "bot/StealthPlanner.h"
#include "boot/GameBoot.h"
#include "engine/core/Runtime.h"
#include "game/GameController.h"

namespace Ombrel::Bot {

// `level` has been moved from by the time played_ is set, so the initialisers read level_ instead.
// A level that is not a shipped one is reported as number 1.
PlayThrough::PlayThrough(LevelChoice level, Route route, const Autoplayer::Options& options)
    : level_(std::move(level)),
      played_(level_.kind == LevelChoice::Kind::Shipped ? level_.number : 1),
      route_(route),
      options_(options),
      limitFrames_(static_cast<int>(options.timeLimit / GameSession::kFrameSeconds)),
      forecastFrames_(static_cast<int>(options.forecastSeconds / GameSession::kFrameSeconds)) {
  report_.level = played_;
  report_.route = route;
  if (route_ == Route::Stealth) stealth_ = std::make_unique<StealthPlanner>();
}

// A play dropped halfway still takes its session down in the right order.
PlayThrough::~PlayThrough() { EndSession(); }

LevelReport PlayThrough::Go() {
  while (Advance()) {
  }
  return report_;
}

bool PlayThrough::Advance() {
  if (done_) return false;
  std::optional<engine::CurrentRuntime> current;
  // The session's Runtime is made current for the whole step. Without a session there is none yet,
  // and BeginSession sees to it itself.
  if (session_) current.emplace(session_->Rt());
  return AdvanceHere();
}

bool PlayThrough::AdvanceHere() {
  if (!session_) {
    if (stealth_) {
      stealth_->RecordForecast(level_, forecastFrames_);
      ++forecasts_;
      const Forecast& f = stealth_->CurrentForecast();
      Trace("forecast of " + std::to_string(f.frames) + " frames, " + std::to_string(f.watchers.size()) +
            " watchers, " + std::to_string(f.beams.size()) + " beams");
    }
    BeginSession();
    return true;
  }
  // Once maxForecasts have been made, the play carries on with the forecast it has.
  const std::optional<Stop> stop = NextFrame(limitFrames_, forecasts_ < options_.maxForecasts);
  if (!stop) return true;
  if (*stop == Stop::Reforecast) {
    // Longer, and well past where the play has got to.
    forecastFrames_ = std::max(forecastFrames_ * 3 / 2, session_->Frame() + StealthPlanner::kForecastAhead * 2);
    // fingerLog_ is kept, and the next step's BeginSession replays it.
    EndSession();
    return true;
  }
  // The order matters: Finish reads the session and objectives, WriteRecording may overrule the
  // result Finish set, and atEnd is handed the session before it is gone.
  Finish(*stop);
  if (!options_.record.empty()) WriteRecording();
  if (options_.atEnd) options_.atEnd(*session_);
  EndSession();
  done_ = true;
  return false;
}

void PlayThrough::Trace(const std::string& line) const {
  if (options_.trace)
    options_.trace("level " + std::to_string(played_) + " " + RouteName(route_) + " @" +
                   std::to_string(session_ ? session_->Frame() : 0) + ": " + line);
}

void PlayThrough::BeginSession() {
  session_ = std::make_unique<GameSession>(level_, options_.record);
  // Needed here because Advance had no session whose Runtime it could make current, and the level
  // scan reads the current one.
  const engine::CurrentRuntime current(session_->Rt());
  std::function<void(const std::string&)> trace;
  if (options_.trace) trace = [this](const std::string& line) { Trace(line); };
  field_ = std::make_unique<PlayField>(*session_, std::move(trace));
  objectives_ = std::make_unique<Objectives>(*field_);
  fight_ = std::make_unique<FightTactics>(*field_, *objectives_);
  // The finger and the tally start afresh because the replay below goes through the whole log
  // again; keeping the old tally would count its shots and kills twice.
  finger_ = Finger();
  tally_.Begin(field_->Watch().WatcherCount(), options_.keepPath);
  if (stealth_) stealth_->BeginSession(*field_, *objectives_, *fight_, tally_);
  // The play so far, frame by frame, when the forecast was made again.
  for (const FingerFrame& f : fingerLog_) {
    // The replay uses the same two calls as live play, so the finger, the tally and the stealth
    // planner hear of the same events. The frames are not logged again, being in the log already.
    Feed(f);
    StepAndWatch();
  }
}

std::optional<PlayThrough::Stop> PlayThrough::NextFrame(int limitFrames, bool mayReforecast) {
  // The end of the play is checked before the forecast, so a play that is already over does not
  // set off another recording.
  if (session_->Won()) return Stop::Won;
  if (session_->Lost()) return Stop::Lost;
  if (session_->Frame() >= limitFrames) return Stop::TimeUp;
  if (!objectives_->Reachable()) return Stop::Stuck;
  const bool alarm = session_->Game() && session_->Game()->IsAlertExecuted();
  FingerFrame f;
  // Both forecast checks come before a finger frame is chosen, so on a new forecast nothing from
  // the old plan is fed or logged for this frame. With the alarm raised, a stealth play takes its
  // moves from the fight tactics.
  if (stealth_ && !alarm) {
    if (mayReforecast && stealth_->Diverged(*field_)) {
      Trace("the level is not doing what was forecast");
      return Stop::Reforecast;
    }
    if (mayReforecast && stealth_->ForecastRunsOut(session_->Frame())) {
      Trace("the forecast runs out");
      return Stop::Reforecast;
    }
    f = stealth_->Next(finger_);
  } else {
    f = fight_->Next(finger_);
  }
  if (session_->Frame() % 300 == 0) {
    const engine::Vec2 me = field_->PlayerAt();
    Trace("at (" + std::to_string(me.x) + ", " + std::to_string(me.y) + "), next chest " +
          std::to_string(objectives_->NextChest()) + (finger_.IsDown() ? ", walking" : ""));
  }
  Feed(f);
  // One entry per frame stepped, including those where the finger does nothing; leaving one out
  // would shift the replay.
  fingerLog_.push_back(f);
  StepAndWatch();
  return std::nullopt;
}

void PlayThrough::EndSession() {
  // The reverse of BeginSession: the tactics refer to the objectives and the field, the objectives
  // to the field, and the field to the session.
  if (stealth_) stealth_->EndSession();
  fight_.reset();
  objectives_.reset();
  field_.reset();
  session_.reset();
}

// Other kinds leave the finger as it is.
void PlayThrough::Feed(const FingerFrame& f) {
  if (f.kind == FingerFrame::Walk) finger_.Walk(f.direction);
  if (f.kind == FingerFrame::Lift) finger_.Lift();
}

void PlayThrough::StepAndWatch() {
  session_->Step();
  tally_.Watch(
      *session_, field_->Watch(), [this](size_t w) { OnStealthKill(w); },
      [this](const std::string& line) { Trace(line); });
}

void PlayThrough::OnStealthKill(size_t w) {
  // The tally's index fits Describe's list, since both follow the observer's order.
  Trace("killed " + field_->Watch().Describe().watchers[w].name);
  if (stealth_) stealth_->OnKilled(w, session_->Frame());
}

void PlayThrough::Finish(Stop stop) {
  report_.won = stop == Stop::Won;
  report_.seconds = session_->Seconds();
  report_.alarm = tally_.Alarm();
  const Items::Actor* player = session_->Player();
  // Health below zero is reported as 0, as is that of a player who is gone.
  report_.health = player ? std::max(0.0f, player->GetSV(Items::StatValue::Health)) : 0.0f;
  report_.shots = tally_.Shots();
  report_.kills = tally_.StealthKills();
  report_.path = tally_.Path();
  if (stop == Stop::Lost) report_.note = "the player died";
  if (stop == Stop::TimeUp) report_.note = "out of time";
  if (stop == Stop::Stuck) report_.note = objectives_->StuckNote();
  // Added only where no other note stands, so a play that gave up on stealth and still won says
  // so.
  if (stealth_ && stealth_->GivenUp() && report_.note.empty()) report_.note = "no unseen route found";
  Trace(report_.won ? "won" : "lost");
}

void PlayThrough::WriteRecording() {
  SessionState state;
  if (session_->FinishRecording(state)) {
    report_.stateHash = state.HashHex();
    return;
  }
  // A recording that cannot be written turns even a win into a loss, and its note replaces the
  // earlier one.
  report_.won = false;
  report_.note = "the recording " + options_.record.string() + " could not be written";
}

}  // namespace Ombrel::Bot
