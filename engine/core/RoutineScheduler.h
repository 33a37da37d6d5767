#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

// The timed routines of one Runtime: starts them (each runs at once up to
// its first wait), resumes those whose wait is over at each point of the
// frame, and stops them one by one or by owner. A routine that throws is
// logged and ends. Records of ended routines are kept for the next ones, so
// steady play allocates nothing here.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler() { DestroyAll(); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // None for an empty routine. `owner` (may be null) is what StopOf names.
  RoutineHandle Start(void* owner, Routine r);
  void Stop(RoutineHandle h);
  void StopOf(const void* owner);
  size_t RunningCount() const;

  // Resumes the routines waiting for `kind`; at WaitKind::Frame also those
  // waiting for a time that has come (scaled or real, from `time`), and
  // none that started in the current update.
  void Resume(WaitKind kind, const TimeState& time);
  // Routines started between these two calls wait a frame from the next
  // frame on.
  void BeginUpdate() { firstIdOfUpdate_ = nextId_; }
  void EndUpdate() { firstIdOfUpdate_ = 0; }
  // Destroys every routine's frame, without resuming any.
  void DestroyAll();

 private:
  void ResumeRecord(RoutineRecord& r);
  void Finish(RoutineRecord& r);
  void Compact();

  std::vector<std::unique_ptr<RoutineRecord>> routines_;
  std::vector<std::unique_ptr<RoutineRecord>> freeRecords_;
  uint32_t nextId_ = 1;
  uint32_t firstIdOfUpdate_ = 0;  // while Update runs: the first id given out in it
  int passDepth_ = 0;
};

}  // namespace engine
