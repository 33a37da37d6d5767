#pragma once
// A headless runtime with the game's templates registered and one stage in
// it, built afresh for every input: what the game's level start does, minus
// the rest of the game scene.
#include <memory>

#include "engine/core/Runtime.h"
#include "stage/Stage.h"

namespace fuzz {

class StageHost {
 public:
  // Registers the game's templates (once per process) and makes the
  // runtime, the stage and the main flow.
  StageHost();
  ~StageHost();
  StageHost(const StageHost&) = delete;
  StageHost& operator=(const StageHost&) = delete;

  engine::Runtime& Rt() { return *rt_; }
  Plexa::Stage& Stage() { return *stage_; }
  // Runs `frames` frames of 1/60 s.
  void Frames(int frames);

 private:
  std::unique_ptr<engine::Runtime> rt_;
  Plexa::Stage* stage_ = nullptr;
};

}  // namespace fuzz
