/*
 * Runs coroutines as records in one list. Start and Resume drive a record through ResumeRecord
 * until it waits or ends, Finish destroys its frame, and Compact moves ended records to a free
 * list. passDepth_ counts the passes in progress, and Compact waits for it to reach 0 because it
 * shifts the indexes those passes use.
 */
#include "engine/core/RoutineScheduler.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::RoutineScheduler() { routines_.reserve(64); }

RoutineHandle RoutineScheduler::Start(void* owner, Routine r) {
  if (!r.Valid()) return {};
  std::unique_ptr<RoutineRecord> rec;
  if (!freeRecords_.empty()) {
    rec = std::move(freeRecords_.back());
    freeRecords_.pop_back();
    *rec = RoutineRecord{};
  } else {
    rec = std::make_unique<RoutineRecord>();
  }
  rec->id = nextId_++;
  // Id 0 means no routine, so a wrapped counter skips it.
  if (nextId_ == 0) nextId_ = 1;
  rec->owner = owner;
  rec->top = r.Release();
  rec->top.promise().record = rec.get();
  rec->current = rec->top;
  RoutineRecord* raw = rec.get();
  routines_.push_back(std::move(rec));
  const RoutineHandle h{raw->id};
  ++passDepth_;
  ResumeRecord(*raw);
  if (--passDepth_ == 0) Compact();
  return h;
}

void RoutineScheduler::ResumeRecord(RoutineRecord& r) {
  r.running = true;
  r.wait = WaitKind::None;
  // An await of a child, or a child's end, only sets current and transfer; looping here runs the
  // next routine without growing the stack.
  do {
    r.transfer = false;
    r.current.resume();
  } while (r.transfer && !r.done);
  r.running = false;
  // The finished frame is still suspended at its final point, so its error must be read before
  // Finish destroys it.
  if (r.top && r.top.done() && r.top.promise().error) {
    try {
      std::rethrow_exception(r.top.promise().error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
      Log::Error("Routine failed");
    }
  }
  if (r.done || r.stopRequested) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
  if (r.running) {
    r.stopRequested = true;  // finished once it next waits
    return;
  }
  if (r.top) {
    Routine::Handle h = r.top;
    // Cleared and marked done before destroy, so a destructor in the frame that calls Stop doesn't
    // destroy it twice.
    r.top = {};
    r.done = true;
    h.destroy();
  }
  r.done = true;
  r.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& r : routines_)
    if (r->id == h.id && !r->done) {
      Finish(*r);
      break;
    }
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopOf(const void* owner) {
  bool any = false;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = *routines_[i];
    if (r.owner == owner && !r.done) {
      Finish(r);
      any = true;
    }
  }
  if (any && passDepth_ == 0) Compact();
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += !r->done;
  return n;
}

void RoutineScheduler::Resume(WaitKind kind, const TimeState& time) {
  if (routines_.empty()) return;
  ++passDepth_;
  // Routines started during the pass are appended past n and left out; the records are held by
  // pointer, so r survives the vector growing.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord& r = *routines_[i];
    if (r.done || r.stopRequested || r.running) continue;
    bool due = false;
    if (kind == WaitKind::Frame) {
      // If BeginUpdate saw nextId_ at 12, routine 11 may resume from a frame wait now, while 12
      // waits for the next frame.
      const bool startedThisUpdate = firstIdOfUpdate_ != 0 && r.id >= firstIdOfUpdate_;
      due = (r.wait == WaitKind::Frame && !startedThisUpdate) ||
            (r.wait == WaitKind::Seconds && time.time >= r.until - 1e-9) ||
            (r.wait == WaitKind::Realtime && time.realtime >= r.until - 1e-9);
    } else {
      due = r.wait == kind;
    }
    if (due) ResumeRecord(r);
  }
  if (--passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  size_t w = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->done && !routines_[i]->running) {
      freeRecords_.push_back(std::move(routines_[i]));
    } else {
      if (w != i) routines_[w] = std::move(routines_[i]);
      ++w;
    }
  }
  routines_.resize(w);
}

void RoutineScheduler::DestroyAll() {
  for (auto& r : routines_)
    if (r->top) r->top.destroy();
  routines_.clear();
}

}  // namespace engine
