#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class NavSurface;
}

namespace Ombrel {

// The navigation of a main level, built after the first physics step that
// follows the stage's ready call, so every collider of the level is in
// place: from the data made ahead for the level (the chapter's navigation
// file, when there is one; the same mesh without the work), else by building.
class NavigationBuild {
 public:
  // The routine that builds `surface` (nothing when it is gone by then);
  // `built` tells whether a mesh was built. Run by the flow that owns `built`.
  static engine::Routine Run(engine::Ref<engine::NavSurface> surface, bool& built);
};

}  // namespace Ombrel
