#pragma once
#include <vector>

#include "bot/Forecast.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Plexa {
class Stage;
}
namespace engine {
class Collider;
}
namespace Ombrel::Actors {
class Sight;
}  // namespace Ombrel::Actors

namespace Ombrel::Items {
class Actor;
class Chest;
class Door;
class Laser;
}  // namespace Ombrel::Items

namespace Ombrel::Bot {

// What the automated player reads of a running level: its watchers (every
// guard and dog, then every surveillance camera, each in the order the level
// spawned them, so that two runs of a level list them alike), its laser
// beams, its chests and its exit door, and where the level's ground lies.
// Found once when the level is ready; references test false once their
// object is gone.
class Observer {
 public:
  // A box on the ground plane: centre, half size along its own axes, and
  // the yaw of its first axis (degrees).
  struct Zone {
    engine::Vec2 centre{0, 0};
    engine::Vec2 half{0, 0};
    float yaw = 0;
    // Whether `p` lies within `grow` of the box (inside it for 0).
    bool Contains(engine::Vec2 p, float grow) const;
  };

  explicit Observer(Plexa::Stage& stage);

  // The watchers and beams with no frames yet.
  Forecast Describe() const;
  // This frame's pose of every watcher, in order.
  void Poses(std::vector<Forecast::Pose>& out) const;
  // Appends this frame to a forecast made by Describe.
  void Record(Forecast& forecast) const;

  size_t WatcherCount() const { return watchers_.size(); }
  // The guard or dog behind a watcher; null for a camera or once gone.
  Items::Actor* Enemy(size_t watcher) const;
  size_t ChestCount() const { return chests_.size(); }
  Items::Chest* Chest(size_t i) const;
  // Where standing opens chest i (its trigger volume).
  Zone ChestZone(size_t i) const { return chestZones_[i]; }
  Items::Door* Door() const { return door_.Get(); }
  Zone DoorZone() const { return doorZone_; }
  // The exit door's own blocker, which the map leaves out.
  bool IsDoorBlocker(const engine::Collider& c) const;
  // The bounds of every solid collider of the level on the ground plane.
  engine::Vec2 Min() const { return min_; }
  engine::Vec2 Max() const { return max_; }

 private:
  struct Watched {
    Forecast::Kind kind;
    engine::Ref<Items::Actor> actor;
    engine::Ref<Actors::Sight> sight;
    std::string name;
  };
  struct Lasers {
    engine::Ref<Items::Laser> laser;
    int beams;
  };
  std::vector<Watched> watchers_;
  std::vector<Lasers> lasers_;
  std::vector<engine::Ref<Items::Chest>> chests_;
  std::vector<Zone> chestZones_;
  engine::Ref<Items::Door> door_;
  Zone doorZone_;
  engine::Vec2 min_{0, 0}, max_{0, 0};
};

}  // namespace Ombrel::Bot
