/*
 * Builds the planner's view of one session and answers simple questions about it: where the player
 * is, which cells lie in a zone, and what the finger should do. The parts are made in the order
 * they need each other: the observer gives the bounds and the door's blocker for the scan, and the
 * paths run over the scanned map.
 */
#include "bot/PlayField.h"

#include "actors/Actor.h"
#include "bot/Finger.h"
#include "bot/GameSession.h"
#include "bot/LevelMap.h"
#include "bot/Paths.h"
#include "game/GameController.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

using engine::Vec2;

PlayField::PlayField(GameSession& session, std::function<void(const std::string&)> trace)
    : session_(session), trace_(std::move(trace)) {
  observer_ = std::make_unique<Observer>(*session_.Game()->stage);
  LevelMap::Options scan;
  const Observer* watch = observer_.get();
  scan.ignore = [watch](const engine::Collider& c) { return watch->IsDoorBlocker(c); };
  map_ = std::make_unique<LevelMap>(LevelMap::Scan(observer_->Min(), observer_->Max(), scan));
  paths_ = std::make_unique<Paths>(*map_);
}

PlayField::~PlayField() {
  // Paths holds a reference to the map, so it goes before it.
  paths_.reset();
  map_.reset();
  observer_.reset();
}

Vec2 PlayField::PlayerAt() const {
  const Items::Actor* p = session_.Player();
  return p ? Flat(p->GetTransform().Position()) : Vec2(0);
}

int PlayField::PlayerCell() const {
  const Vec2 p = PlayerAt();
  const int c = map_->Walk().IndexAt(p);
  return map_->IsWalkable(c) ? c : map_->NearestWalkable(p);
}

std::vector<int> PlayField::ZoneCells(const Observer::Zone& zone) const {
  const Grid& g = map_->Walk();
  std::vector<int> cells;
  // Takes the smallest growth that catches a walkable cell, trying 0.05, 0.15 and so on up to
  // 1.45. The result is empty if even that reaches none.
  for (float grow = 0.05f; cells.empty() && grow < 1.5f; grow += 0.1f)
    for (int i = 0; i < g.Count(); ++i)
      if (map_->IsWalkable(i) && zone.Contains(g.Centre(i), grow)) cells.push_back(i);
  return cells;
}

FingerFrame PlayField::Stand(const Finger& finger) {
  FingerFrame f;
  if (finger.IsDown()) f.kind = FingerFrame::Lift;
  return f;
}

FingerFrame PlayField::WalkTo(Vec2 point, const Finger& finger) const {
  FingerFrame f;
  const Vec2 d = point - PlayerAt();
  // So short an offset has no useful direction, so the finger is lifted instead.
  if (glm::length(d) < 1e-4f) return Stand(finger);
  f.kind = FingerFrame::Walk;
  f.direction = d;
  return f;
}

}  // namespace Ombrel::Bot
