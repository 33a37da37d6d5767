#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
class rcContext;
struct rcConfig;

namespace engine {

class NavAgent;
class NavObstacle;

// The navigation mesh of one Runtime and the crowd of agents walking on it.
// Made on first use; advances the agents once per frame by the frame's
// scaled time, after Update (FramePhase::AfterUpdate): a destination set in
// Update moves its agent in that frame, and LateUpdate sees where it went.
class NavWorld : public RuntimeSystem {
 public:
  static constexpr int kMaxAgents = 128;

  explicit NavWorld(Runtime& rt);
  ~NavWorld() override;

  // A convex piece of floor that becomes polygons of its own, opened and
  // closed by its obstacle (NavObstacle): corners in the x-z plane, and the
  // heights between which floor in it counts.
  struct Cut {
    NavObstacle* obstacle = nullptr;
    std::vector<Vec2> corners;  // x, z
    float minY = 0, maxY = 0;
  };
  static constexpr int kMaxCuts = 62;
  // The most cells a mesh's heightfield may have on a side (at the default
  // cell of about 0.12 units, some 980 units); larger geometry is refused.
  static constexpr int kMaxGridSide = 8192;
  // The most cells of height a heightfield's spans can count (Recast keeps
  // a span's height in 13 bits); taller geometry is refused.
  static constexpr int kMaxGridHeight = 8000;

  // Builds a mesh from world-space triangles (three indices each; `walkable`
  // per triangle says whether it may become floor) with the given cuts, and
  // installs it. Agents already enabled are placed on the new mesh. Returns
  // the polygon count, or -1 (the old mesh is dropped, with a warning) when
  // Recast fails, nothing is walkable, or the geometry is not finite or
  // spans more than kMaxGridSide cells across or kMaxGridHeight up.
  //
  // With `baked` (what Baked() gave after a build from the very same
  // triangles, settings and cuts) the mesh is installed from it, the same
  // mesh without the work; made from any other input, it is ignored and the
  // mesh is built.
  int Build(const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<unsigned char>& walkable,
            const NavBuildSettings& settings, const std::vector<Cut>& cuts = {},
            const std::vector<unsigned char>* baked = nullptr);
  // The installed mesh as made-ahead data for Build, tied to the input it
  // was built from; empty without a mesh.
  const std::vector<unsigned char>& Baked() const { return baked_; }
  void Clear();
  bool HasMesh() const { return mesh_ != nullptr; }
  // Grows with every mesh installed.
  int BuildId() const { return buildId_; }

  // The mesh point nearest `p` within `halfExtents`; false when none.
  bool SamplePosition(const Vec3& p, const Vec3& halfExtents, Vec3& out) const;
  // Length of the shortest path between two points; false when no path
  // reaches `to`.
  bool PathLength(const Vec3& from, const Vec3& to, float& length) const;

  // Appends the mesh's surface as world-space triangles (three points each),
  // for debug views.
  void DebugTriangles(std::vector<Vec3>& out) const;

  void Update(float dt);

  // Obstacles whose objects have been active, in the order they came.
  const std::vector<NavObstacle*>& Obstacles() const { return obstacles_; }
  // --- called by NavObstacle ---
  void AddObstacle(NavObstacle& o);
  void RemoveObstacle(NavObstacle& o);
  // Opens or closes the obstacle's polygons as it now says.
  void ApplyObstacle(NavObstacle& o);

  // --- called by NavAgent ---
  void AddAgent(NavAgent& a);
  void RemoveAgent(NavAgent& a);
  bool RequestDestination(NavAgent& a, const Vec3& target);
  void ResetDestination(NavAgent& a);
  Vec3 AgentVelocity(const NavAgent& a) const;
  void SetAgentVelocity(NavAgent& a, const Vec3& v);
  Vec3 AgentDesiredVelocity(const NavAgent& a) const;
  Vec3 AgentPosition(const NavAgent& a) const;
  void SetAgentPosition(NavAgent& a, const Vec3& p);
  bool WarpAgent(NavAgent& a, const Vec3& p);
  bool AgentPathPending(const NavAgent& a) const;
  bool AgentHasPath(const NavAgent& a) const;
  float AgentRemainingDistance(const NavAgent& a) const;

 private:
  static uint64_t InputKey(const std::vector<float>& verts, const std::vector<int>& tris,
                           const std::vector<unsigned char>& walkable, const NavBuildSettings& s,
                           const std::vector<const Cut*>& kept);
  // Recast's steps, to the mesh's data (dtAlloc'd); false, logged, on failure.
  static bool RunRecast(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                        const std::vector<int>& tris, const std::vector<unsigned char>& walkable,
                        const NavBuildSettings& s, const std::vector<const Cut*>& kept, unsigned char** data,
                        int* dataSize);
  void Place(NavAgent& a);
  void ApplyParams(NavAgent& a, bool arrived);

  Runtime& rt_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildSettings settings_;
  int buildId_ = 0;
  std::vector<NavAgent*> agents_;
  std::vector<NavObstacle*> obstacles_;
  // The polygons of each cut of the installed mesh, and its obstacle.
  struct Cuts;
  std::unique_ptr<Cuts> cuts_;
  // Buffers for path queries, made once.
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  std::vector<unsigned char> baked_;
  PhaseHook hook_;
};

}  // namespace engine
