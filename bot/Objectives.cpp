/*
 * Settles the order of the chests once, in the constructor, then answers what comes next. Walks
 * are measured with distance fields that spread from each goal, so one field serves whatever point
 * the player comes from. NextChest checks the stored order against the chests' live state, and
 * Reachable builds on it, keeping the current goal's field between calls.
 */
#include "bot/Objectives.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "actors/Actor.h"
#include "bot/GameSession.h"
#include "bot/LevelMap.h"
#include "bot/Paths.h"
#include "bot/PlayField.h"
#include "items/Chest.h"

namespace Ombrel::Bot {

using engine::Vec2;

Objectives::Objectives(const PlayField& field) : field_(field) {
  const Observer& watch = field_.Watch();
  const LevelMap& map = field_.Map();
  const size_t n = watch.ChestCount();
  std::vector<std::vector<float>> fields;
  for (size_t i = 0; i < n; ++i) fields.push_back(field_.Ways().DistanceField(field_.ZoneCells(watch.ChestZone(i))));
  const std::vector<float> doorField = field_.Ways().DistanceField(field_.ZoneCells(watch.DoorZone()));
  auto at = [&](const std::vector<float>& field, Vec2 p) {
    const int c = map.NearestWalkable(p);
    return c < 0 ? Paths::kUnreachable : field[static_cast<size_t>(c)];
  };
  const Vec2 start = PlayField::Flat(field_.Session().Player()->GetTransform().Position());
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  auto length = [&](const std::vector<size_t>& o) {
    float total = 0;
    Vec2 from = start;
    for (size_t i : o) {
      // An unreachable leg counts as 1e6, not 1e30: a float sum holding 1e30 would swallow the
      // other legs, and the orders could not be told apart.
      total += std::min(at(fields[i], from), 1e6f);
      from = watch.ChestZone(i).centre;
    }
    return total + std::min(at(doorField, from), 1e6f);
  };
  if (n <= 7) {
    // Permuting from the sorted order covers each order once, 5040 for seven chests. Only a
    // strictly shorter one replaces the best, so ties go to the earliest.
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
      from = watch.ChestZone(*it).centre;
      left.erase(it);
    }
  }
  chestOrder_ = order;
}

// A chest whose object is gone is passed over like an opened one.
int Objectives::NextChest() const {
  for (size_t i : chestOrder_)
    if (const Items::Chest* c = field_.Watch().Chest(i); c && !c->IsOpened()) return static_cast<int>(i);
  return -1;
}

Observer::Zone Objectives::Zone(int chest) const {
  return chest >= 0 ? field_.Watch().ChestZone(static_cast<size_t>(chest)) : field_.Watch().DoorZone();
}

bool Objectives::Reachable() {
  const int chest = NextChest();
  // The field is made again only when the goal changes. INT_MIN differs from -1 too, so the first
  // call makes it even when the door is the goal.
  if (chest != reachChest_) {
    reachField_ = field_.Ways().DistanceField(field_.ZoneCells(Zone(chest)));
    reachChest_ = chest;
  }
  const int cell = field_.PlayerCell();
  // Without a cell to measure from, the player is not reported as stuck.
  if (cell < 0 || reachField_[static_cast<size_t>(cell)] < Paths::kUnreachable) return true;
  const Vec2 at = Zone(chest).centre, me = field_.PlayerAt();
  char where[96];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f) from (%.1f, %.1f)", static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(me.x), static_cast<double>(me.y));
  stuckNote_ = std::string(chest >= 0 ? "no way for the body to chest " + std::to_string(chest + 1)
                                      : "no way for the body to the door") +
               where;
  return false;
}

}  // namespace Ombrel::Bot
