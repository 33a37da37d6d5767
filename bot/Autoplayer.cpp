#include "bot/Autoplayer.h"

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

#include "actors/Actor.h"
#include "actors/GuardMelee.h"
#include "actors/GuardRange.h"
#include "actors/SimpleAnimator.h"
#include "actors/Player.h"
#include "actors/StealthKill.h"
#include "bot/Danger.h"
#include "bot/Finger.h"
#include "bot/Forecast.h"
#include "bot/GameSession.h"
#include "bot/LevelMap.h"
#include "bot/Observer.h"
#include "bot/Paths.h"
#include "bot/TimePlanner.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

namespace {

using engine::Vec2;

constexpr int kLookaheadFrames = 6;      // the point of the route steered for
constexpr float kArrived = 0.08f;        // close enough to the steered-for point to stand
constexpr float kStray = 0.5f;           // farther from the route than this: plan again
constexpr float kGoalGrow = 0.25f;       // a zone's cells reach this far past its trigger
constexpr float kKillReach = 1.05f;      // centre to centre, for a stealth kill
constexpr int kKillHoldLayers = 5;       // standing beside the victim
constexpr int kKillIdleFrames = 36;      // the victim stands idle at least this long
constexpr int kPlanLayers = 900;         // how far ahead a route may end (90 s)
constexpr int kForecastAhead = 60 * 20;  // frames the forecast must still cover
constexpr int kHideLayers = 20;          // a hiding place stays unseen this long
constexpr float kHideReach = 6;          // and lies this near
constexpr float kDivergence = 0.6f;      // units (a degree of yaw counts 0.05)
constexpr float kFightSight = 12;        // stand and shoot at an enemy this close in plain view
constexpr int kFieldFrames = 15;         // a chased enemy's distance field is this fresh
constexpr float kCloseInOnRanged = 4.5f; // stand and shoot at a ranged guard this close
constexpr float kKeepFromMelee = 2.8f;   // beyond a melee guard's reach of 2.2
constexpr float kKeepFromOthers = 2.2f;  // shots from closer fly past the target
constexpr float kPathStep = 0.25f;       // a kept path has a point each time he went this far
constexpr float kChestSlack = 0.6f;      // seconds held in a chest's zone past its opening time

Vec2 Flat(const engine::Vec3& v) { return {v.x, v.z}; }

struct Kill {
  int frame;
  size_t watcher;
};

// This frame's pointer events, kept to replay a play up to a frame.
struct FingerFrame {
  enum Kind : uint8_t { None, Walk, Lift } kind = None;
  Vec2 direction{0, 0};
};

// The level played without the player (his body out of reach of every
// query), with `kills` carried out when they happened in the play.
Forecast RecordForecast(int64_t level, int frames, const std::vector<Kill>& kills) {
  GameSession ghost(level);
  Observer watch(*ghost.Game()->stage);
  Forecast f = watch.Describe();
  if (Items::Actor* player = ghost.Player()) {
    if (engine::RigidBody* rb = player->Rb()) {
      rb->SetKinematic(true);
      rb->SetUseGravity(false);
      rb->SetDetectCollisions(false);
    }
    if (auto* kill = player->GameObject().GetComponent<Actors::StealthKill>()) kill->SetEnabled(false);
    player->GetTransform().SetPosition(engine::Vec3(1e4f, 0, 1e4f));
  }
  watch.Record(f);
  while (f.frames < frames) {
    for (const Kill& k : kills)
      if (k.frame == ghost.Frame() + 1)
        if (Items::Actor* victim = watch.Enemy(k.watcher)) victim->Kill();
    ghost.Step();
    watch.Record(f);
    if (!ghost.Game() || ghost.Game()->IsAlertExecuted()) break;  // nothing forecast past an alarm
  }
  // Beams are measured on their first frame: their ends are known by now.
  const Forecast measured = watch.Describe();
  for (size_t b = 0; b < f.beams.size() && b < measured.beams.size(); ++b) {
    f.beams[b].from = measured.beams[b].from;
    f.beams[b].to = measured.beams[b].to;
  }
  return f;
}

class PlayThrough {
 public:
  PlayThrough(int64_t level, Route route, const Autoplayer::Options& options)
      : level_(level), route_(route), options_(options) {
    report_.level = level;
    report_.route = route;
  }

  LevelReport Go() {
    const int limitFrames = static_cast<int>(options_.timeLimit / GameSession::kFrameSeconds);
    int forecastFrames = static_cast<int>(options_.forecastSeconds / GameSession::kFrameSeconds);
    int forecasts = 0;
    for (;;) {
      if (route_ == Route::Stealth) {
        forecast_ = RecordForecast(level_, forecastFrames, kills_);
        forecastCut_ = forecast_.frames < forecastFrames;
        ++forecasts;
        Trace("forecast of " + std::to_string(forecast_.frames) + " frames, " +
              std::to_string(forecast_.watchers.size()) + " watchers, " + std::to_string(forecast_.beams.size()) +
              " beams");
      }
      const Stop stop = RunSession(limitFrames, forecasts < options_.maxForecasts);
      if (stop == Stop::Reforecast) {
        // Longer, and well past where the play has got to.
        forecastFrames = std::max(forecastFrames * 3 / 2, session_->Frame() + kForecastAhead * 2);
        EndSession();
        continue;
      }
      Finish(stop);
      if (!options_.record.empty()) WriteRecording();
      if (options_.atEnd) options_.atEnd(*session_);
      EndSession();
      return report_;
    }
  }

 private:
  enum class Stop { Won, Lost, TimeUp, Stuck, Reforecast };
  enum class Aim { None, Objective, Kill };

  void Trace(const std::string& line) const {
    if (options_.trace) options_.trace("level " + std::to_string(level_) + " " + RouteName(route_) + " @" +
                                       std::to_string(session_ ? session_->Frame() : 0) + ": " + line);
  }

  // ------------------------------------------------------------ session

  Stop RunSession(int limitFrames, bool mayReforecast) {
    session_ = std::make_unique<GameSession>(level_, options_.record);
    observer_ = std::make_unique<Observer>(*session_->Game()->stage);
    LevelMap::Options scan;
    const Observer* watch = observer_.get();
    scan.ignore = [watch](const engine::Collider& c) { return watch->IsDoorBlocker(c); };
    map_ = std::make_unique<LevelMap>(LevelMap::Scan(observer_->Min(), observer_->Max(), scan));
    paths_ = std::make_unique<Paths>(*map_);
    OrderChests();
    ResetPlayState();
    if (route_ == Route::Stealth) {
      danger_ = std::make_unique<Danger>(*map_, forecast_);
      goneFrom_.assign(forecast_.watchers.size(), INT_MAX);
      for (const Kill& k : kills_) goneFrom_[k.watcher] = std::min(goneFrom_[k.watcher], k.frame);
      danger_->Build(0, goneFrom_);
      planner_ = std::make_unique<TimePlanner>(*map_, *danger_);
    }
    // The play so far, frame by frame, when the forecast was made again.
    for (const FingerFrame& f : fingerLog_) {
      Feed(f);
      StepAndWatch();
    }
    needPlan_ = true;
    for (;;) {
      if (session_->Won()) return Stop::Won;
      if (session_->Lost()) return Stop::Lost;
      if (session_->Frame() >= limitFrames) return Stop::TimeUp;
      if (!ObjectiveReachable()) return Stop::Stuck;
      const bool alarm = session_->Game() && session_->Game()->IsAlertExecuted();
      FingerFrame f;
      if (route_ == Route::Stealth && !alarm) {
        if (mayReforecast && Diverged()) {
          Trace("the level is not doing what was forecast");
          return Stop::Reforecast;
        }
        if (mayReforecast && session_->Frame() + kForecastAhead > forecast_.frames && !forecastCut_) {
          Trace("the forecast runs out");
          return Stop::Reforecast;
        }
        f = Sneak();
      } else {
        f = Fight();
      }
      if (session_->Frame() % 300 == 0) {
        const Vec2 me = PlayerAt();
        Trace("at (" + std::to_string(me.x) + ", " + std::to_string(me.y) + "), next chest " +
              std::to_string(NextChest()) + (finger_.IsDown() ? ", walking" : ""));
      }
      Feed(f);
      fingerLog_.push_back(f);
      StepAndWatch();
    }
  }

  void EndSession() {
    planner_.reset();
    danger_.reset();
    paths_.reset();
    map_.reset();
    observer_.reset();
    session_.reset();
  }

  void ResetPlayState() {
    report_.path.clear();
    finger_ = Finger();
    engine::Input::Reset();
    route0_.reset();
    aim_ = Aim::None;
    shots_ = 0;
    stealthKills_ = 0;
    lastCooldown_ = 0;
    alarm_ = false;
    alive_.assign(observer_->WatcherCount(), true);
    fieldTarget_ = kNoField;
    reachChest_ = INT_MIN;
    noPlanUntil_ = 0;
    givenUp_ = false;
  }

  void Feed(const FingerFrame& f) {
    if (f.kind == FingerFrame::Walk) finger_.Walk(f.direction);
    if (f.kind == FingerFrame::Lift) finger_.Lift();
  }

  // One frame, then what happened in it: shots, deaths, the alarm.
  void StepAndWatch() {
    session_->Step();
    if (options_.keepPath)
      if (const Items::Actor* player = session_->Player()) {
        const Vec2 at = Flat(player->GetTransform().Position());
        if (report_.path.empty() || glm::length(at - report_.path.back()) >= kPathStep) report_.path.push_back(at);
      }
    const GameController* game = session_->Game();
    if (game && game->IsAlertExecuted() && !alarm_) {
      alarm_ = true;
      Trace("the alarm is raised");
    }
    if (Actors::Player* player = Actors::Player::Instance()) {
      const engine::Object* muzzle = player->shootMuzzleObject.Get();
      if (player->attackCooldown > lastCooldown_ + 1e-5f && muzzle && muzzle->ActiveSelf()) ++shots_;
      lastCooldown_ = player->attackCooldown;
    }
    for (size_t w = 0; w < alive_.size(); ++w) {
      const Items::Actor* enemy = observer_->Enemy(w);
      const bool alive = enemy && !enemy->IsDead();
      if (alive_[w] && !alive) {
        alive_[w] = false;
        // A stealth kill takes no health; shots take it all.
        if (enemy && enemy->GetSV(Items::StatValue::Health) > 0) {
          ++stealthKills_;
          OnKilled(w);
        }
      }
    }
  }

  void OnKilled(size_t w) {
    const int frame = session_->Frame();
    Trace("killed " + observer_->Describe().watchers[w].name);
    if (route_ != Route::Stealth || w >= goneFrom_.size() || goneFrom_[w] <= frame) return;
    kills_.push_back({frame, w});
    goneFrom_[w] = frame;
    danger_->Build(Danger::LayerAt(frame), goneFrom_);
    needPlan_ = true;
  }

  bool Diverged() {
    if (session_->Frame() % 6 != 0 || session_->Frame() >= forecast_.frames) return false;
    observer_->Poses(live_);
    for (size_t w = 0; w < live_.size() && w < goneFrom_.size(); ++w)
      if (goneFrom_[w] <= session_->Frame()) live_[w] = forecast_.PoseAt(w, session_->Frame());
    return forecast_.Divergence(live_, session_->Frame(), 0.05f) > kDivergence;
  }

  void Finish(Stop stop) {
    report_.won = stop == Stop::Won;
    report_.seconds = session_->Seconds();
    report_.alarm = alarm_;
    const Items::Actor* player = session_->Player();
    report_.health = player ? std::max(0.0f, player->GetSV(Items::StatValue::Health)) : 0.0f;
    report_.shots = shots_;
    report_.kills = stealthKills_;
    if (stop == Stop::Lost) report_.note = "the player died";
    if (stop == Stop::TimeUp) report_.note = "out of time";
    if (stop == Stop::Stuck) report_.note = stuckNote_;
    if (givenUp_ && report_.note.empty()) report_.note = "no unseen route found";
    Trace(report_.won ? "won" : "lost");
  }

  void WriteRecording() {
    SessionState state;
    if (session_->FinishRecording(state)) {
      report_.stateHash = state.HashHex();
      return;
    }
    report_.won = false;
    report_.note = "the recording " + options_.record.string() + " could not be written";
  }

  // ---------------------------------------------------------- objectives

  // Chests in the order of the shortest walk from the start through all of
  // them to the door (every order tried for up to seven chests, the
  // nearest next one after that).
  void OrderChests() {
    const size_t n = observer_->ChestCount();
    std::vector<std::vector<float>> fields;
    for (size_t i = 0; i < n; ++i) fields.push_back(paths_->DistanceField(ZoneCells(observer_->ChestZone(i))));
    const std::vector<float> doorField = paths_->DistanceField(ZoneCells(observer_->DoorZone()));
    auto at = [&](const std::vector<float>& field, Vec2 p) {
      const int c = map_->NearestWalkable(p);
      return c < 0 ? Paths::kUnreachable : field[static_cast<size_t>(c)];
    };
    const Vec2 start = Flat(session_->Player()->GetTransform().Position());
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    auto length = [&](const std::vector<size_t>& o) {
      float total = 0;
      Vec2 from = start;
      for (size_t i : o) {
        total += std::min(at(fields[i], from), 1e6f);
        from = observer_->ChestZone(i).centre;
      }
      return total + std::min(at(doorField, from), 1e6f);
    };
    if (n <= 7) {
      std::vector<size_t> best = order;
      float bestLength = length(order);
      while (std::next_permutation(order.begin(), order.end()))
        if (const float l = length(order); l < bestLength) best = order, bestLength = l;
      order = best;
    } else {
      std::vector<size_t> left = order;
      order.clear();
      Vec2 from = start;
      while (!left.empty()) {
        auto it = std::min_element(left.begin(), left.end(),
                                   [&](size_t a, size_t b) { return at(fields[a], from) < at(fields[b], from); });
        order.push_back(*it);
        from = observer_->ChestZone(*it).centre;
        left.erase(it);
      }
    }
    chestOrder_ = order;
  }

  // The chest to open next, or -1 when every chest is open (the door next).
  int NextChest() const {
    for (size_t i : chestOrder_)
      if (const Items::Chest* c = observer_->Chest(i); c && !c->IsOpened()) return static_cast<int>(i);
    return -1;
  }

  std::vector<int> ZoneCells(const Observer::Zone& zone) const {
    const Grid& g = map_->Walk();
    std::vector<int> cells;
    // As deep inside as the walk cells go, so that the body stays in the
    // trigger while it stands there.
    for (float grow = 0.05f; cells.empty() && grow < 1.5f; grow += 0.1f)
      for (int i = 0; i < g.Count(); ++i)
        if (map_->IsWalkable(i) && zone.Contains(g.Centre(i), grow)) cells.push_back(i);
    return cells;
  }

  // Whether the body fits all the way from where the player stands to the
  // next objective, whatever watches it; says which objective when not.
  bool ObjectiveReachable() {
    const int chest = NextChest();
    if (chest != reachChest_) {
      reachField_ = paths_->DistanceField(ZoneCells(ObjectiveZone(chest)));
      reachChest_ = chest;
    }
    const int cell = PlayerCell();
    if (cell < 0 || reachField_[static_cast<size_t>(cell)] < Paths::kUnreachable) return true;
    const Vec2 at = ObjectiveZone(chest).centre, me = PlayerAt();
    char where[96];
    std::snprintf(where, sizeof where, " at (%.1f, %.1f) from (%.1f, %.1f)", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(me.x), static_cast<double>(me.y));
    stuckNote_ = std::string(chest >= 0 ? "no way for the body to chest " + std::to_string(chest + 1) : "no way for the body to the door") + where;
    return false;
  }

  Observer::Zone ObjectiveZone(int chest) const {
    return chest >= 0 ? observer_->ChestZone(static_cast<size_t>(chest)) : observer_->DoorZone();
  }

  Vec2 PlayerAt() const {
    const Items::Actor* p = session_->Player();
    return p ? Flat(p->GetTransform().Position()) : Vec2(0);
  }

  int PlayerCell() const {
    const Vec2 p = PlayerAt();
    const int c = map_->Walk().IndexAt(p);
    return map_->IsWalkable(c) ? c : map_->NearestWalkable(p);
  }

  // --------------------------------------------------------------- fight

  // Straight for the objectives; once the alert is in force, stand and
  // shoot at an enemy near and in plain view, or go after the nearest.
  FingerFrame Fight() {
    const GameController* game = session_->Game();
    const Flows::MainFlow* flow = session_->Flow();
    const Vec2 me = PlayerAt();
    if (game && game->IsOnAlert() && flow) {
      const Items::Actor* nearest = nullptr;
      float nearestDistance = 1e9f;
      for (const auto& ref : flow->allEnemy)
        if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
          const float d = glm::length(Flat(e->GetTransform().Position()) - me);
          if (d < nearestDistance) nearest = e, nearestDistance = d;
        }
      if (nearest && session_->Frame() % 20 == 0 && options_.trace) {
        std::string line = "fight: health " + std::to_string(static_cast<int>(session_->Player()->GetSV(Items::StatValue::Health)));
        for (const auto& ref : flow->allEnemy)
          if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
            const Vec2 at = Flat(e->GetTransform().Position());
            line += " | " + e->GameObject().Name() + " " + std::to_string(static_cast<int>(e->GetSV(Items::StatValue::Health))) +
                    " at " + std::to_string(glm::length(at - me)).substr(0, 4) + (map_->Clear(me, at) ? " seen" : " hidden");
          }
        Trace(line);
      }
      if (nearest) {
        // The player shoots only while he stands, and a drag would turn him
        // off his aim: once he aims or fires, stand.
        if (const Items::Actor* player = session_->Player(); player && (player->IsAttacking() || player->IsAiming()))
          return Stand();
        if (std::optional<Vec2> away = Evade(*flow, me)) {
          if (session_->Frame() % 20 == 0) Trace("evading from (" + std::to_string(me.x) + ", " + std::to_string(me.y) + ") to (" + std::to_string(away->x) + ", " + std::to_string(away->y) + ") motion " + Actors::StateName(session_->Player()->GetMotion()));
          return WalkTo(*away);
        }
        const Vec2 at = Flat(nearest->GetTransform().Position());
        // A ranged guard waits at his reach: close in before trading shots,
        // which miss more the farther they fly.
        const bool ranged = nearest->GameObject().GetComponent<Actors::GuardRange>() != nullptr;
        if (map_->Clear(me, at)) {
          if (nearestDistance < (ranged ? kCloseInOnRanged : kFightSight)) return Stand();
          if (ranged) return WalkTo(at);
        }
        const int cell = map_->NearestWalkable(at);
        if (cell != fieldTarget_ || session_->Frame() >= fieldFrame_ + kFieldFrames) {
          field_ = paths_->DistanceField({cell});
          fieldTarget_ = cell;
          fieldFrame_ = session_->Frame();
        }
        return WalkTo(paths_->NextWaypoint(field_, me));
      }
    }
    const int chest = NextChest();
    const Observer::Zone zone = ObjectiveZone(chest);
    const int target = kObjectiveKey - chest;  // a key per objective, never a cell
    if (fieldTarget_ != target) {
      field_ = paths_->DistanceField(ZoneCells(zone));
      fieldTarget_ = target;
      fieldFrame_ = session_->Frame();
    }
    const int cell = PlayerCell();
    const bool there = cell >= 0 && field_[static_cast<size_t>(cell)] == 0;
    if (chest >= 0 && there) return Stand();
    if (chest < 0 && there) return WalkTo(zone.centre + (zone.centre - me));  // on through
    return WalkTo(paths_->NextWaypoint(field_, me));
  }

  // How much room `p` leaves: the least, over the living enemies, of the
  // distance to each less what is kept from it (beyond a melee guard's
  // reach; out of point-blank range, where shots fly past, of the others).
  static float Room(const Flows::MainFlow& flow, Vec2 p) {
    float room = 1e9f;
    for (const auto& ref : flow.allEnemy)
      if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
        const bool melee = e->GameObject().GetComponent<Actors::GuardMelee>() != nullptr;
        room = std::min(room, glm::length(Flat(e->GetTransform().Position()) - p) - (melee ? kKeepFromMelee : kKeepFromOthers));
      }
    return room;
  }

  // Where to step to keep out of reach, when too close: of the points
  // around that can be walked to straight, the one with the most room.
  std::optional<Vec2> Evade(const Flows::MainFlow& flow, Vec2 me) const {
    const float here = Room(flow, me);
    if (here >= 0) return std::nullopt;
    std::optional<Vec2> best;
    float bestRoom = here + 0.05f;
    // From the middle of his cell: his body may stand closer to a wall.
    const int cell = PlayerCell();
    const Vec2 from = cell >= 0 ? map_->Walk().Centre(cell) : me;
    for (float r : {0.8f, 1.6f, 2.4f})
      for (int a = 0; a < 16; ++a) {
        const float angle = static_cast<float>(a) * engine::math::Pi / 8;
        const Vec2 p = from + Vec2(std::sin(angle), std::cos(angle)) * r;
        if (!paths_->StraightWalk(from, p)) continue;
        if (const float room = Room(flow, p); room > bestRoom) best = p, bestRoom = room;
      }
    return best;
  }

  FingerFrame Stand() {
    FingerFrame f;
    if (finger_.IsDown()) f.kind = FingerFrame::Lift;
    return f;
  }

  FingerFrame WalkTo(Vec2 point) {
    FingerFrame f;
    const Vec2 d = point - PlayerAt();
    if (glm::length(d) < 1e-4f) return Stand();
    f.kind = FingerFrame::Walk;
    f.direction = d;
    return f;
  }

  // --------------------------------------------------------------- sneak

  FingerFrame Sneak() {
    const int frame = session_->Frame();
    if (givenUp_) return Fight();
    const int chest = NextChest();
    if (chest != routeChest_) needPlan_ = true;
    if (route0_ && frame > Danger::FrameOf(route0_->LastLayer())) needPlan_ = true;
    if (route0_ && !needPlan_) {
      const Vec2 planned = RouteAt(frame);
      if (glm::length(planned - PlayerAt()) > kStray) {
        Trace("strayed from the route");
        needPlan_ = true;
      }
    }
    if (needPlan_ && frame >= noPlanUntil_) Plan(chest);
    if (!route0_) return Stand();
    return Follow(frame);
  }

  Vec2 RouteAt(int frame) const {
    const Grid& g = map_->Walk();
    const TimePlanner::Route& r = *route0_;
    const float layer = static_cast<float>(frame) / Danger::kFramesPerLayer - static_cast<float>(r.firstLayer);
    if (layer <= 0) return g.Centre(r.cells.front());
    const size_t i = static_cast<size_t>(layer);
    if (i + 1 >= r.cells.size()) return g.Centre(r.cells.back());
    const float t = layer - static_cast<float>(i);
    return g.Centre(r.cells[i]) * (1 - t) + g.Centre(r.cells[i + 1]) * t;
  }

  FingerFrame Follow(int frame) {
    const Vec2 target = RouteAt(frame + kLookaheadFrames);
    const Vec2 d = target - PlayerAt();
    const float dist = glm::length(d);
    // Walking on until close; standing until the route has gone ahead.
    if (dist < (finger_.IsDown() ? kArrived * 0.75f : kArrived * 2)) return Stand();
    FingerFrame f;
    f.kind = FingerFrame::Walk;
    f.direction = d;
    return f;
  }

  void Plan(int chest) {
    const int frame = session_->Frame();
    const int start = PlayerCell();
    const int layer = Danger::LayerAt(frame);
    needPlan_ = false;
    routeChest_ = chest;
    route0_.reset();
    if (start < 0) return;
    TimePlanner::Goal goal;
    goal.cells = ZoneCells(ObjectiveZone(chest));
    if (chest >= 0) {
      const Items::Chest* c = observer_->Chest(static_cast<size_t>(chest));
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
        if (!forecast_.watchers[w].killable || goneFrom_[w] <= frame || !alive_[w]) continue;
        std::optional<TimePlanner::Route> r = planner_->Find(start, layer, KillGoal(w, frame), layer + kPlanLayers);
        if (r && (!best || r->LastLayer() < best->LastLayer())) {
          best = r;
          aimWatcher_ = w;
        }
      }
      aim_ = Aim::Kill;
    }
    if (!best && firstNoPlan_ >= 0 && frame > firstNoPlan_ + 60 * 30) {
      Trace("giving up the stealth route");
      givenUp_ = true;
      return;
    }
    if (!best) {
      // Nowhere to go unseen for now: somewhere near that stays unseen a
      // while, to plan again from there.
      TimePlanner::Goal hide;
      hide.holdLayers = kHideLayers;
      const Grid& g = map_->Walk();
      for (int i = 0; i < g.Count(); ++i)
        if (map_->IsWalkable(i) && glm::length(g.Centre(i) - g.Centre(start)) < kHideReach) hide.cells.push_back(i);
      if (std::optional<TimePlanner::Route> r = planner_->Find(start, layer, hide, layer + kHideLayers * 3)) {
        route0_ = r;
        aim_ = Aim::None;
        noPlanUntil_ = frame + 30;
        needPlan_ = true;  // again once the wait is up
        if (firstNoPlan_ < 0) firstNoPlan_ = frame;
        Trace("no unseen route; hiding");
        return;
      }
      Trace("no unseen route; waiting");
      aim_ = Aim::None;
      noPlanUntil_ = frame + 30;
      needPlan_ = true;
      if (firstNoPlan_ < 0) firstNoPlan_ = frame;
      return;
    }
    firstNoPlan_ = -1;
    route0_ = best;
    Trace(std::string(aim_ == Aim::Kill ? "route to kill " + forecast_.watchers[aimWatcher_].name
                                        : chest >= 0 ? "route to chest " + std::to_string(chest) : "route to the door") +
          ", arriving at frame " + std::to_string(Danger::FrameOf(best->LastLayer())));
  }

  TimePlanner::Goal KillGoal(size_t w, int frame) const {
    const Grid& g = map_->Walk();
    TimePlanner::Goal goal;
    goal.holdLayers = kKillHoldLayers;
    CellBits seen(g.Width(), g.Height());
    Vec2 last(1e9f);
    const int end = std::min(forecast_.frames, frame + Danger::FrameOf(kPlanLayers));
    for (int f = frame; f < end; ++f) {
      const Forecast::Pose& p = forecast_.PoseAt(w, f);
      if (!p.alive || !p.idle || glm::length(p.position - last) < 0.05f) continue;
      last = p.position;
      const int x0 = g.ColumnOf(p.position.x - kKillReach), x1 = g.ColumnOf(p.position.x + kKillReach);
      const int z0 = g.RowOf(p.position.y - kKillReach), z1 = g.RowOf(p.position.y + kKillReach);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
          if (g.Contains(x, z) && !seen.Get(x, z) && glm::length(g.Centre(x, z) - p.position) <= kKillReach &&
              map_->IsWalkable(g.Index(x, z))) {
            seen.Set(x, z);
            goal.cells.push_back(g.Index(x, z));
          }
    }
    const Forecast* forecast = &forecast_;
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

  int64_t level_;
  Route route_;
  Autoplayer::Options options_;
  LevelReport report_;

  Forecast forecast_;
  std::vector<Kill> kills_;
  std::vector<FingerFrame> fingerLog_;

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<LevelMap> map_;
  std::unique_ptr<Paths> paths_;
  std::unique_ptr<Danger> danger_;
  std::unique_ptr<TimePlanner> planner_;
  std::vector<size_t> chestOrder_;
  std::vector<int> goneFrom_;
  std::vector<Forecast::Pose> live_;

  Finger finger_;
  std::optional<TimePlanner::Route> route0_;
  Aim aim_ = Aim::None;
  size_t aimWatcher_ = 0;
  int routeChest_ = -2;
  bool needPlan_ = true;
  int noPlanUntil_ = 0;
  int firstNoPlan_ = -1;
  bool givenUp_ = false;
  bool forecastCut_ = false;  // the forecast stopped at an alarm of its own

  std::vector<float> field_;
  std::vector<float> reachField_;
  int reachChest_ = INT_MIN;
  std::string stuckNote_;
  static constexpr int kObjectiveKey = -10;
  static constexpr int kNoField = INT_MIN;
  int fieldTarget_ = kNoField;
  int fieldFrame_ = 0;

  int shots_ = 0;
  int stealthKills_ = 0;
  float lastCooldown_ = 0;
  bool alarm_ = false;
  std::vector<bool> alive_;
};

}  // namespace

std::string Autoplayer::DrawMap(int64_t level, int dangerFrame) {
  Forecast forecast;
  if (dangerFrame >= 0) forecast = RecordForecast(level, dangerFrame + 60, {});
  GameSession session(level);
  Observer watch(*session.Game()->stage);
  session.Step();  // the beams are measured on their first frame
  LevelMap::Options scan;
  scan.ignore = [&watch](const engine::Collider& c) { return watch.IsDoorBlocker(c); };
  const LevelMap map = LevelMap::Scan(watch.Min(), watch.Max(), scan);
  const Grid& g = map.Walk();
  std::vector<char> picture(static_cast<size_t>(g.Count()));
  for (int i = 0; i < g.Count(); ++i) {
    const Vec2 c = g.Centre(i);
    char ch = map.IsWalkable(i) ? '.' : '#';
    for (size_t k = 0; k < watch.ChestCount(); ++k)
      if (map.IsWalkable(i) && watch.ChestZone(k).Contains(c, kGoalGrow)) ch = 'c';
    if (map.IsWalkable(i) && watch.DoorZone().Contains(c, kGoalGrow)) ch = 'D';
    picture[static_cast<size_t>(i)] = ch;
  }
  if (dangerFrame >= 0) {
    Danger danger(map, forecast);
    danger.Build();
    const int layer = std::min(Danger::LayerAt(dangerFrame), danger.Layers() - 1);
    for (int i = 0; i < g.Count(); ++i)
      if (map.IsWalkable(i) && danger.IsUnsafe(i, layer)) picture[static_cast<size_t>(i)] = '*';
  }
  auto put = [&](Vec2 p, char ch) {
    if (const int i = g.IndexAt(p); i >= 0) picture[static_cast<size_t>(i)] = ch;
  };
  const Forecast f = watch.Describe();
  for (const Forecast::Beam& b : f.beams)
    for (float t = 0; t <= 1; t += 0.02f) put(b.from + (b.to - b.from) * t, '=');
  std::vector<Forecast::Pose> poses;
  watch.Poses(poses);
  for (size_t w = 0; w < poses.size(); ++w)
    put(poses[w].position, f.watchers[w].kind == Forecast::Kind::Camera ? 'K'
                           : f.watchers[w].kind == Forecast::Kind::Dog  ? 'd'
                                                                        : 'G');
  if (const Items::Actor* player = session.Player()) put(Flat(player->GetTransform().Position()), 'P');
  std::string out;
  for (int z = g.Height() - 1; z >= 0; z -= 2) {
    char label[16];
    std::snprintf(label, sizeof label, "%6.1f ", static_cast<double>(g.Centre(0, z).y));
    out += label;
    for (int x = 0; x < g.Width(); ++x) {
      // Of the two rows, what matters more shows.
      const char a = picture[static_cast<size_t>(g.Index(x, z))];
      const char b = z > 0 ? picture[static_cast<size_t>(g.Index(x, z - 1))] : a;
      out += (a == '.' || a == '#') ? b : a;
    }
    out += '\n';
  }
  return out;
}

LevelReport Autoplayer::Play(int64_t level, Route route, const Options& options) {
  PlayThrough play(level, route, options);
  return play.Go();
}

}  // namespace Ombrel::Bot
