#pragma once
#include <cstdint>

#include "engine/core/Runtime.h"

namespace Ombrel {

// The level a booted game goes on to once its game scene first runs (the
// boot's level choice), one per Runtime: the game starts as normal, and on
// the game scene's first frame the development switches' component retries
// it on this level when it is another. 0: the normal start.
class StartLevel : public engine::RuntimeSystem {
 public:
  explicit StartLevel(engine::Runtime&) {}
  static StartLevel& Of(engine::Runtime& rt) { return rt.GetSystem<StartLevel>(); }

  // 0 or a level of 1 or more.
  void Set(int64_t level) { level_ = level > 0 ? level : 0; }
  // The level still to go on to; 0 once taken (or none was set).
  int64_t Pending() const { return level_; }
  // The level to go on to, once: later calls give 0.
  int64_t Take() {
    const int64_t level = level_;
    level_ = 0;
    return level;
  }

 private:
  int64_t level_ = 0;
};

}  // namespace Ombrel
