#pragma once
#include <cstddef>

#include "engine/core/FramePhase.h"
#include "engine/core/PassList.h"
#include "engine/core/PhaseHook.h"
#include "engine/core/Runtime.h"

namespace Ombrel::Actors {

class Sight;

// Runs every enabled Sight of a Runtime, in the order they were enabled:
// detection once per frame after the physics steps and before Update (so
// the frame's decisions read fresh sightings; `DetectPriority` in
// BeforeUpdate), drawing once per frame after LateUpdate and after the
// camera rig has placed the camera (`DrawPriority` in Late). Sights may be enabled, disabled or destroyed from inside a
// pass (a sight enabled during a pass joins at the next one). Keeps one list
// made once; allocates only when more sights exist than ever before.
class SightSystem : public engine::RuntimeSystem {
 public:
  explicit SightSystem(engine::Runtime& rt);
  ~SightSystem() override;
  static constexpr int DetectPriority = engine::FramePriority::PhysicsInterpolation + 100;
  static constexpr int DrawPriority = engine::FramePriority::CameraRig + 100;
  static SightSystem& Of(engine::Runtime& rt) { return rt.GetSystem<SightSystem>(); }

  void Add(Sight* s) { sights_.Add(s); }
  void Remove(Sight* s) { sights_.Remove(s); }
  size_t Count() const { return sights_.Count(); }

  void DetectAll();
  void DrawAll();

 private:
  engine::Runtime& rt_;
  engine::PhaseHook detectHook_;
  engine::PhaseHook drawHook_;
  engine::PassList<Sight> sights_;
};

}  // namespace Ombrel::Actors
