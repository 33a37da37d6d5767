#pragma once
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavWorld;

// A character that plans paths on the navigation mesh and steers along them
// (Detour's crowd: path corridor, steering, acceleration). The agent is
// advanced once per frame after Update and before LateUpdate, so a
// destination set in Update already moves it in that frame.
//
// With `updatePosition` true it moves its object itself. With it false it
// plans and reports a velocity but leaves the object where it is: whoever
// moves the object (usually a physics body) reports where the agent is
// through SetNextPosition. With `updateRotation` true it turns the object
// towards its direction of travel at `angularSpeed` in either mode.
//
// An agent joins the mesh when it is enabled and a mesh exists, or as soon as
// one is built; a destination asked for before that is kept until then.
class NavAgent : public Component {
 public:
  static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  bool updatePosition = true;
  bool updateRotation = true;

  // Starts planning a path to the point on the mesh nearest `target`. False
  // when the agent is not on a mesh yet (the destination is kept and used
  // once it is) or no mesh point is near `target`.
  bool SetDestination(const Vec3& target);
  const Vec3& Destination() const { return destination_; }
  void ResetPath();
  bool IsStopped() const { return isStopped_; }
  void SetStopped(bool stopped) { isStopped_ = stopped; }
  // The agent's current velocity; setting it replaces it at once (the agent
  // then steers on from there within its acceleration).
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  // The velocity the agent wants to have on its path.
  Vec3 DesiredVelocity() const;
  // True while the path to the last destination is still being computed.
  bool PathPending() const;
  bool HasPath() const;
  // Length of the path left to walk; kUnknownDistance while it is pending.
  float RemainingDistance() const;
  // The agent's own position on the mesh.
  Vec3 NextPosition() const;
  void SetNextPosition(const Vec3& p);
  // Puts the agent at `p` on the mesh (keeps the destination); false if no
  // mesh is near.
  bool Warp(const Vec3& p);
  bool IsOnNavMesh() const { return index_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  NavWorld* world_ = nullptr;
  int index_ = -1;  // in the crowd
  Vec3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool isStopped_ = false;
  Vec3 writtenPosition_{0, 0, 0};
  bool positionWritten_ = false;
};

}  // namespace engine
