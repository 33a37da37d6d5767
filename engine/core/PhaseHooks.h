#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/FramePhase.h"

namespace engine {

// The frame-phase hooks of one Runtime (Runtime::AddPhaseHook). In a phase,
// hooks run by priority, lower first, equal ones in the order added. A hook
// added while a phase runs takes part from the next phase that runs; one
// removed while a phase runs is skipped from then on. A hook that throws is
// logged and the phase goes on.
class PhaseHooks {
 public:
  // The hook's id (never 0), for Remove.
  uint32_t Add(FramePhase phase, int priority, std::function<void()> fn);
  // Nothing for an id not (or no longer) registered.
  void Remove(uint32_t id);
  void Run(FramePhase phase);

 private:
  struct Entry {
    uint32_t id;
    int priority;
    std::function<void()> fn;
    bool live;
  };
  void Insert(FramePhase phase, Entry entry);
  void Settle();

  std::array<std::vector<Entry>, kFramePhaseCount> hooks_;
  std::vector<std::pair<FramePhase, Entry>> pending_;
  uint32_t nextId_ = 1;
  int passDepth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
