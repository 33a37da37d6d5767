#include "actors/SightSystem.h"

#include "actors/Sight.h"
#include "engine/physics/PhysicsWorld.h"

namespace Ombrel::Actors {

SightSystem::SightSystem(engine::Runtime& rt) : rt_(rt) {
  // The physics world places the frame's interpolated bodies in the same
  // pass; it must come first so detection sees where everyone is drawn.
  rt_.GetSystem<engine::PhysicsWorld>();
  detectHook_ = rt_.AddPhaseHook(engine::FramePhase::BeforeUpdate, DetectPriority, [this] { DetectAll(); });
  drawHook_ = rt_.AddPhaseHook(engine::FramePhase::Late, DrawPriority, [this] { DrawAll(); });
  sights_.Reserve(64);
}

SightSystem::~SightSystem() = default;

void SightSystem::DetectAll() { sights_.ForEach([](Sight& s) { s.Detect(); }); }
void SightSystem::DrawAll() { sights_.ForEach([](Sight& s) { s.Draw(); }); }

}  // namespace Ombrel::Actors
