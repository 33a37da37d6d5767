#include "bot/FightTactics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/Actor.h"
#include "actors/GuardMelee.h"
#include "actors/GuardRange.h"
#include "actors/SimpleAnimator.h"
#include "bot/Finger.h"
#include "bot/GameSession.h"
#include "bot/LevelMap.h"
#include "bot/Objectives.h"
#include "bot/Paths.h"
#include "bot/PlayField.h"
#include "engine/core/Object.h"
#include "game/GameController.h"
#include "game/MainFlow.h"

namespace Ombrel::Bot {

using engine::Vec2;

namespace {
constexpr float kFightSight = 12;         // stand and shoot at an enemy this close in plain view
constexpr int kFieldFrames = 15;          // a chased enemy's distance field is this fresh
constexpr float kCloseInOnRanged = 4.5f;  // stand and shoot at a ranged guard this close
constexpr float kKeepFromMelee = 2.8f;    // beyond a melee guard's reach of 2.2
constexpr float kKeepFromOthers = 2.2f;   // shots from closer fly past the target
}  // namespace

FingerFrame FightTactics::Next(const Finger& finger) {
  GameSession& session = field_.Session();
  const LevelMap& map = field_.Map();
  const Paths& paths = field_.Ways();
  const GameController* game = session.Game();
  const Flows::MainFlow* flow = session.Flow();
  const Vec2 me = field_.PlayerAt();
  if (game && game->IsOnAlert() && flow) {
    const Items::Actor* nearest = nullptr;
    float nearestDistance = 1e9f;
    for (const auto& ref : flow->allEnemy)
      if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
        const float d = glm::length(PlayField::Flat(e->GetTransform().Position()) - me);
        if (d < nearestDistance) nearest = e, nearestDistance = d;
      }
    if (nearest && session.Frame() % 20 == 0 && field_.Tracing()) {
      std::string line =
          "fight: health " + std::to_string(static_cast<int>(session.Player()->GetSV(Items::StatValue::Health)));
      for (const auto& ref : flow->allEnemy)
        if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
          const Vec2 at = PlayField::Flat(e->GetTransform().Position());
          line += " | " + e->GameObject().Name() + " " +
                  std::to_string(static_cast<int>(e->GetSV(Items::StatValue::Health))) + " at " +
                  std::to_string(glm::length(at - me)).substr(0, 4) + (map.Clear(me, at) ? " seen" : " hidden");
        }
      field_.Trace(line);
    }
    if (nearest) {
      // The player shoots only while he stands, and a drag would turn him
      // off his aim: once he aims or fires, stand.
      if (const Items::Actor* player = session.Player(); player && (player->IsAttacking() || player->IsAiming()))
        return PlayField::Stand(finger);
      if (std::optional<Vec2> away = Evade(*flow, me)) {
        if (session.Frame() % 20 == 0)
          field_.Trace("evading from (" + std::to_string(me.x) + ", " + std::to_string(me.y) + ") to (" +
                       std::to_string(away->x) + ", " + std::to_string(away->y) + ") motion " +
                       Actors::StateName(session.Player()->GetMotion()));
        return field_.WalkTo(*away, finger);
      }
      const Vec2 at = PlayField::Flat(nearest->GetTransform().Position());
      // A ranged guard waits at his reach: close in before trading shots,
      // which miss more the farther they fly.
      const bool ranged = nearest->GameObject().GetComponent<Actors::GuardRange>() != nullptr;
      if (map.Clear(me, at)) {
        if (nearestDistance < (ranged ? kCloseInOnRanged : kFightSight)) return PlayField::Stand(finger);
        if (ranged) return field_.WalkTo(at, finger);
      }
      const int cell = map.NearestWalkable(at);
      if (cell != fieldTarget_ || session.Frame() >= fieldFrame_ + kFieldFrames) {
        walkField_ = paths.DistanceField({cell});
        fieldTarget_ = cell;
        fieldFrame_ = session.Frame();
      }
      return field_.WalkTo(paths.NextWaypoint(walkField_, me), finger);
    }
  }
  const int chest = objectives_.NextChest();
  const Observer::Zone zone = objectives_.Zone(chest);
  const int target = kObjectiveKey - chest;  // a key per objective, never a cell
  if (fieldTarget_ != target) {
    walkField_ = paths.DistanceField(field_.ZoneCells(zone));
    fieldTarget_ = target;
    fieldFrame_ = session.Frame();
  }
  const int cell = field_.PlayerCell();
  const bool there = cell >= 0 && walkField_[static_cast<size_t>(cell)] == 0;
  if (chest >= 0 && there) return PlayField::Stand(finger);
  if (chest < 0 && there) return field_.WalkTo(zone.centre + (zone.centre - me), finger);  // on through
  return field_.WalkTo(paths.NextWaypoint(walkField_, me), finger);
}

float FightTactics::Room(const Flows::MainFlow& flow, Vec2 p) {
  float room = 1e9f;
  for (const auto& ref : flow.allEnemy)
    if (const Items::Actor* e = ref.Get(); e && !e->IsDead()) {
      const bool melee = e->GameObject().GetComponent<Actors::GuardMelee>() != nullptr;
      room = std::min(room, glm::length(PlayField::Flat(e->GetTransform().Position()) - p) -
                                (melee ? kKeepFromMelee : kKeepFromOthers));
    }
  return room;
}

std::optional<Vec2> FightTactics::Evade(const Flows::MainFlow& flow, Vec2 me) const {
  const float here = Room(flow, me);
  if (here >= 0) return std::nullopt;
  std::optional<Vec2> best;
  float bestRoom = here + 0.05f;
  // From the middle of his cell: his body may stand closer to a wall.
  const int cell = field_.PlayerCell();
  const Vec2 from = cell >= 0 ? field_.Map().Walk().Centre(cell) : me;
  for (float r : {0.8f, 1.6f, 2.4f})
    for (int a = 0; a < 16; ++a) {
      const float angle = static_cast<float>(a) * engine::math::Pi / 8;
      const Vec2 p = from + Vec2(std::sin(angle), std::cos(angle)) * r;
      if (!field_.Ways().StraightWalk(from, p)) continue;
      if (const float room = Room(flow, p); room > bestRoom) best = p, bestRoom = room;
    }
  return best;
}

}  // namespace Ombrel::Bot
