#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavWorld;

// A doorway, gate or barrier that opens and closes while agents walk.
//
// When the navigation mesh is built, the obstacle's box (`center`, `size`,
// in its object's local space), widened on the ground by the agents' radius,
// becomes floor polygons of its own, whatever colliders stand there: the
// colliders on the obstacle's object and below are left out of the build.
// While the obstacle blocks (SetBlocking(true), and it is enabled on an
// active object), no path goes through those polygons: agents whose paths
// cross it plan again around it, or walk up to it and wait there; agents
// standing in it are moved out of it to the nearest open floor; new paths
// and distance queries do not cross it. When it stops blocking, waiting
// agents go on within about a second. Switching rebuilds nothing and keeps
// every agent's destination.
//
// An obstacle is part of the mesh built after its object was first active; a
// mesh takes up to 62 of them (more are not cut, with a warning). Destroying
// an obstacle leaves its way open.
class NavObstacle : public Component {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  bool IsBlocking() const { return blocking_; }
  void SetBlocking(bool blocking);
  // Whether it stops agents now: blocking, and enabled on an active object.
  bool Blocks() const { return blocking_ && enabled_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;
  NavWorld* world_ = nullptr;
  int cut_ = -1;  // in the world's mesh, or none
  bool blocking_ = true;
  bool enabled_ = false;
};

}  // namespace engine
