#include "actors/SightSystem.h"

#include <algorithm>

#include "actors/Sight.h"
#include "engine/physics/PhysicsWorld.h"

namespace Ombrel::Items {

SightSystem::SightSystem(engine::Runtime& rt) : rt_(rt) {
  // The physics world places the frame's interpolated bodies in the same
  // pass; it must come first so detection sees where everyone is drawn.
  rt_.GetSystem<engine::PhysicsWorld>();
  detectHook_ = rt_.AddPhaseHook(engine::FramePhase::BeforeUpdate, DetectPriority, [this] { DetectAll(); });
  drawHook_ = rt_.AddPhaseHook(engine::FramePhase::Late, DrawPriority, [this] { DrawAll(); });
  sights_.reserve(64);
}

SightSystem::~SightSystem() = default;

void SightSystem::Add(Sight* s) {
  if (std::find(sights_.begin(), sights_.end(), s) == sights_.end()) sights_.push_back(s);
}

void SightSystem::Remove(Sight* s) {
  auto it = std::find(sights_.begin(), sights_.end(), s);
  if (it == sights_.end()) return;
  if (running_) {
    *it = nullptr;  // removed after the pass
    holes_ = true;
  } else {
    sights_.erase(it);
  }
}

size_t SightSystem::Count() const {
  return static_cast<size_t>(std::count_if(sights_.begin(), sights_.end(), [](Sight* s) { return s; }));
}

template <class F>
void SightSystem::ForEach(F&& pass) {
  running_ = true;
  const size_t n = sights_.size();  // sights added now wait for the next pass
  for (size_t i = 0; i < n; ++i)
    if (Sight* s = sights_[i]) pass(*s);
  running_ = false;
  if (holes_) {
    std::erase(sights_, nullptr);
    holes_ = false;
  }
}

void SightSystem::DetectAll() { ForEach([](Sight& s) { s.Detect(); }); }
void SightSystem::DrawAll() { ForEach([](Sight& s) { s.Draw(); }); }

}  // namespace Ombrel::Items
