#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"

namespace engine {

// Builds the navigation mesh of the level at run time from the physics
// colliders (Recast), and hands it to the Runtime's NavWorld, where the
// agents walk on it. Geometry: every enabled, solid collider on a layer in
// `layerMask` ("Default" unless changed) — in the whole world, or only under
// this object with `collectChildrenOnly` — minus those a NavModifier says
// to ignore, and those under a NavObstacle. Faces that point up within the
// slope limit are walkable floor; everything else (walls, props) is an
// obstacle the mesh keeps `agentRadius` away from. Each NavObstacle (in the
// whole world, or under this object) becomes floor polygons of its own that
// it opens and closes at run time. Building again replaces the mesh.
class NavSurface : public Component {
 public:
  NavBuildSettings settings;
  int layerMask = 1;  // "Default"
  bool collectChildrenOnly = false;
  // Navigation data made ahead from this very level (NavWorld::Baked): used
  // when the level's geometry, settings and obstacles are those it was made
  // from, which gives the same mesh without the work; otherwise the mesh is
  // built as usual.
  std::vector<unsigned char> baked;

  // Builds and installs the mesh; logs "Navigation mesh built in <ms> ms
  // (<n> polygons)". False (with an error logged) when nothing walkable was
  // found or Recast failed; the previous mesh is then dropped.
  bool BuildNavMesh();
  // Wall-clock milliseconds the last build took.
  double LastBuildMilliseconds() const { return lastBuildMs_; }
  int PolygonCount() const { return polygons_; }

  void OnDestroy() override;

 private:
  double lastBuildMs_ = 0;
  int polygons_ = 0;
  int builtId_ = -1;  // the world's build this surface made
};

}  // namespace engine
