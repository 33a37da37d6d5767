/*
 * Steers the player along routes timed against a forecast of the watchers. Next runs once a frame
 * between BeginSession and EndSession: it decides whether the route is stale, lets Plan look for a
 * new one, and has Follow turn the route into walking or standing. Plan tries the objective, then
 * a kill, then a hiding place. The forecast and the kills outlast a session, while the danger and
 * the planner are rebuilt from them, so RecordForecast has to come before BeginSession.
 */
#include "bot/StealthPlanner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "bot/Danger.h"
#include "bot/FightTactics.h"
#include "bot/Finger.h"
#include "bot/GameSession.h"
#include "bot/Grid.h"
#include "bot/LevelMap.h"
#include "bot/Objectives.h"
#include "bot/PlayField.h"
#include "bot/PlayTally.h"
#include "items/Chest.h"
#include "items/Interactable.h"

namespace Ombrel::Bot {

using engine::Vec2;

namespace {
constexpr int kLookaheadFrames = 6;  // the point of the route steered for
constexpr float kArrived = 0.08f;    // close enough to the steered-for point to stand
constexpr float kStray = 0.5f;       // farther from the route than this: plan again
constexpr float kKillReach = 1.05f;  // centre to centre, for a stealth kill
constexpr int kKillHoldLayers = 5;   // standing beside the victim
constexpr int kKillIdleFrames = 36;  // the victim stands idle at least this long
constexpr int kPlanLayers = 900;     // how far ahead a route may end (90 s)
constexpr int kHideLayers = 20;      // a hiding place stays unseen this long
constexpr float kHideReach = 6;      // and lies this near
// At 0.05 per degree, a turn of 12 degrees is worth as much as this whole limit.
constexpr float kDivergence = 0.6f;  // units (a degree of yaw counts 0.05)
constexpr float kChestSlack = 0.6f;  // seconds held in a chest's zone past its opening time
}  // namespace

StealthPlanner::StealthPlanner() = default;
StealthPlanner::~StealthPlanner() = default;

void StealthPlanner::RecordForecast(const LevelChoice& level, int frames) {
  forecast_ = ForecastRecorder::Record(level, frames, kills_);
  // Fewer frames than asked for means the recording stopped early; remembering it keeps
  // ForecastRunsOut from asking for the same recording again and again.
  forecastCut_ = forecast_.frames < frames;
}

bool StealthPlanner::ForecastRunsOut(int frame) const {
  // With 6000 frames forecast and 1200 needed ahead, this turns true from frame 4801.
  return frame + kForecastAhead > forecast_.frames && !forecastCut_;
}

bool StealthPlanner::Diverged(const PlayField& field) {
  const int frame = field.Session().Frame();
  // Compared on every sixth frame only, and not past the forecast's end, where there is nothing to
  // compare with.
  if (frame % 6 != 0 || frame >= forecast_.frames) return false;
  field.Watch().Poses(live_);
  // A watcher killed in the play gets its forecast pose, so that its absence does not count as
  // divergence.
  for (size_t w = 0; w < live_.size() && w < goneFrom_.size(); ++w)
    if (goneFrom_[w] <= frame) live_[w] = forecast_.PoseAt(w, frame);
  return forecast_.Divergence(live_, frame, 0.05f) > kDivergence;
}

void StealthPlanner::BeginSession(const PlayField& field, const Objectives& objectives, FightTactics& fight,
                                  const PlayTally& tally) {
  field_ = &field;
  objectives_ = &objectives;
  fight_ = &fight;
  tally_ = &tally;
  route_.reset();
  aim_ = Aim::None;
  noPlanUntil_ = 0;
  givenUp_ = false;
  danger_ = std::make_unique<Danger>(field.Map(), forecast_);
  // INT_MAX stands for not killed, which lets the plain comparisons with a frame work for all
  // watchers.
  goneFrom_.assign(forecast_.watchers.size(), INT_MAX);
  // Kills from earlier sessions are entered again, the earliest frame winning; their watcher
  // numbers must fit the current forecast.
  for (const ForecastRecorder::Kill& k : kills_) goneFrom_[k.watcher] = std::min(goneFrom_[k.watcher], k.frame);
  danger_->Build(0, goneFrom_);
  // The planner keeps a reference to the danger, so the danger is made first and, in EndSession,
  // released last.
  planner_ = std::make_unique<TimePlanner>(field.Map(), *danger_);
  needPlan_ = true;
}

void StealthPlanner::EndSession() {
  planner_.reset();
  danger_.reset();
  field_ = nullptr;
  objectives_ = nullptr;
  fight_ = nullptr;
  tally_ = nullptr;
}

void StealthPlanner::OnKilled(size_t w, int frame) {
  // A repeated report of the same kill is dropped here, which keeps kills_ free of later
  // duplicates.
  if (w >= goneFrom_.size() || goneFrom_[w] <= frame) return;
  kills_.push_back({frame, w});
  goneFrom_[w] = frame;
  // Only the time from the kill onward matters now, so Build gets the kill's layer where
  // BeginSession gives 0.
  danger_->Build(Danger::LayerAt(frame), goneFrom_);
  needPlan_ = true;
}

FingerFrame StealthPlanner::Next(const Finger& finger) {
  const int frame = field_->Session().Frame();
  if (givenUp_) return fight_->Next(finger);
  const int chest = objectives_->NextChest();
  // routeChest_ starts at -2, so the first call plans whether the objective is a chest or the
  // door.
  if (chest != routeChest_) needPlan_ = true;
  if (route_ && frame > Danger::FrameOf(route_->LastLayer())) needPlan_ = true;
  // Straying is checked only while no plan is due; a hiding route keeps needPlan_ set and is
  // therefore not checked.
  if (route_ && !needPlan_) {
    const Vec2 planned = RouteAt(frame);
    if (glm::length(planned - field_->PlayerAt()) > kStray) {
      field_->Trace("strayed from the route");
      needPlan_ = true;
    }
  }
  // After a failed search noPlanUntil_ holds further ones back for 30 frames, during which any
  // hiding route is still followed.
  if (needPlan_ && frame >= noPlanUntil_) Plan(chest);
  if (!route_) return PlayField::Stand(finger);
  return Follow(frame, finger);
}

Vec2 StealthPlanner::RouteAt(int frame) const {
  const Grid& g = field_->Map().Walk();
  const TimePlanner::Route& r = *route_;
  // Time in layers since the route began. At 2.25 the point is three quarters of cell 2 plus one
  // quarter of cell 3; times outside the route are clamped to its first or last cell.
  const float layer = static_cast<float>(frame) / Danger::kFramesPerLayer - static_cast<float>(r.firstLayer);
  if (layer <= 0) return g.Centre(r.cells.front());
  const size_t i = static_cast<size_t>(layer);
  if (i + 1 >= r.cells.size()) return g.Centre(r.cells.back());
  const float t = layer - static_cast<float>(i);
  return g.Centre(r.cells[i]) * (1 - t) + g.Centre(r.cells[i + 1]) * t;
}

FingerFrame StealthPlanner::Follow(int frame, const Finger& finger) const {
  const Vec2 target = RouteAt(frame + kLookaheadFrames);
  const Vec2 d = target - field_->PlayerAt();
  // Two thresholds keep the finger from flickering: a walking player stops below 0.06 units, a
  // standing one sets off only from 0.16.
  const float dist = glm::length(d);
  // Walking on until close; standing until the route has gone ahead.
  if (dist < (finger.IsDown() ? kArrived * 0.75f : kArrived * 2)) return PlayField::Stand(finger);
  FingerFrame f;
  f.kind = FingerFrame::Walk;
  f.direction = d;
  return f;
}

void StealthPlanner::Plan(int chest) {
  const int frame = field_->Session().Frame();
  const int start = field_->PlayerCell();
  const int layer = Danger::LayerAt(frame);
  // Cleared before the search; the branches that hide or wait set it again.
  needPlan_ = false;
  routeChest_ = chest;
  route_.reset();
  if (start < 0) return;
  TimePlanner::Goal goal;
  goal.cells = field_->ZoneCells(objectives_->Zone(chest));
  if (chest >= 0) {
    const Items::Chest* c = field_->Watch().Chest(static_cast<size_t>(chest));
    // The hold covers all interactions plus the slack, rounded up to whole layers: one of 1.25 s
    // makes 1.85 s, or 19 layers of 0.1 s.
    const float seconds =
        static_cast<float>(c->data.interactableData.interactCount) * c->data.interactableData.interactDuration +
        kChestSlack;
    goal.holdLayers = static_cast<int>(std::ceil(seconds / (Danger::kFramesPerLayer * GameSession::kFrameSeconds)));
  }
  std::optional<TimePlanner::Route> best = planner_->Find(start, layer, goal, layer + kPlanLayers);
  aim_ = Aim::Objective;
  if (!best) {
    // Something watches the way: a guard or dog to take out first, the
    // one whose kill comes soonest.
    for (size_t w = 0; w < forecast_.watchers.size(); ++w) {
      if (!forecast_.watchers[w].killable || goneFrom_[w] <= frame || !tally_->IsAlive(w)) continue;
      std::optional<TimePlanner::Route> r = planner_->Find(start, layer, KillGoal(w, frame), layer + kPlanLayers);
      // The strict comparison leaves the lower-numbered watcher in place when two kills would end
      // in the same layer.
      if (r && (!best || r->LastLayer() < best->LastLayer())) {
        best = r;
        aimWatcher_ = w;
      }
    }
    aim_ = Aim::Kill;
  }
  // 1800 frames after the first failure: failing since frame 600, it gives up past frame 2400. The
  // route is empty, so this frame still stands and the next call goes to FightTactics.
  if (!best && firstNoPlan_ >= 0 && frame > firstNoPlan_ + 60 * 30) {
    field_->Trace("giving up the stealth route");
    givenUp_ = true;
    return;
  }
  if (!best) {
    // Nowhere to go unseen for now: somewhere near that stays unseen a
    // while, to plan again from there.
    TimePlanner::Goal hide;
    hide.holdLayers = kHideLayers;
    const Grid& g = field_->Map().Walk();
    for (int i = 0; i < g.Count(); ++i)
      if (field_->Map().IsWalkable(i) && glm::length(g.Centre(i) - g.Centre(start)) < kHideReach)
        hide.cells.push_back(i);
    // The place must be reached and held within 60 layers.
    if (std::optional<TimePlanner::Route> r = planner_->Find(start, layer, hide, layer + kHideLayers * 3)) {
      route_ = r;
      aim_ = Aim::None;
      noPlanUntil_ = frame + 30;
      needPlan_ = true;  // again once the wait is up
      if (firstNoPlan_ < 0) firstNoPlan_ = frame;
      field_->Trace("no unseen route; hiding");
      return;
    }
    field_->Trace("no unseen route; waiting");
    aim_ = Aim::None;
    // The route stays empty here, so Next stands still until the next attempt.
    noPlanUntil_ = frame + 30;
    needPlan_ = true;
    if (firstNoPlan_ < 0) firstNoPlan_ = frame;
    return;
  }
  // Any route to an objective or a kill restarts the count toward giving up; a hiding route does
  // not.
  firstNoPlan_ = -1;
  route_ = best;
  field_->Trace(std::string(aim_ == Aim::Kill ? "route to kill " + forecast_.watchers[aimWatcher_].name
                            : chest >= 0      ? "route to chest " + std::to_string(chest)
                                              : "route to the door") +
                ", arriving at frame " + std::to_string(Danger::FrameOf(best->LastLayer())));
}

TimePlanner::Goal StealthPlanner::KillGoal(size_t w, int frame) const {
  const LevelMap& map = field_->Map();
  const Grid& g = map.Walk();
  TimePlanner::Goal goal;
  goal.holdLayers = kKillHoldLayers;
  // Marks cells already listed, since the circles around neighbouring positions overlap.
  CellBits seen(g.Width(), g.Height());
  // Far off the map, so the first idle pose passes the distance test below.
  Vec2 last(1e9f);
  const int end = std::min(forecast_.frames, frame + Danger::FrameOf(kPlanLayers));
  for (int f = frame; f < end; ++f) {
    const Forecast::Pose& p = forecast_.PoseAt(w, f);
    // Poses within 0.05 units of the last one handled would add practically the same cells, so a
    // long stand is scanned once.
    if (!p.alive || !p.idle || glm::length(p.position - last) < 0.05f) continue;
    last = p.position;
    const int x0 = g.ColumnOf(p.position.x - kKillReach), x1 = g.ColumnOf(p.position.x + kKillReach);
    const int z0 = g.RowOf(p.position.y - kKillReach), z1 = g.RowOf(p.position.y + kKillReach);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (g.Contains(x, z) && !seen.Get(x, z) && glm::length(g.Centre(x, z) - p.position) <= kKillReach &&
            map.IsWalkable(g.Index(x, z))) {
          seen.Set(x, z);
          goal.cells.push_back(g.Index(x, z));
        }
  }
  const Forecast* forecast = &forecast_;
  // The cell list pools positions from the whole time span, so a cell may suit another moment
  // only. This ties cell and layer together: the victim must be in reach on arrival, then idle and
  // within 0.05 units of that spot for 36 frames.
  goal.accept = [forecast, w, g](int cell, int layer) {
    const int f0 = Danger::FrameOf(layer);
    const Forecast::Pose& p0 = forecast->PoseAt(w, f0);
    if (!p0.alive || !p0.idle || glm::length(g.Centre(cell) - p0.position) > kKillReach) return false;
    for (int f = f0; f < f0 + kKillIdleFrames; ++f) {
      const Forecast::Pose& p = forecast->PoseAt(w, f);
      if (!p.alive || !p.idle || glm::length(p.position - p0.position) > 0.05f) return false;
    }
    return true;
  };
  return goal;
}

}  // namespace Ombrel::Bot
