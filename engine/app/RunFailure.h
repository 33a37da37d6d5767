#pragma once
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// Why a run cannot go on as meant (its content is missing or broken), one per
// runtime. The application ends a headless run with exit status 1 after the
// frame in which a failure was reported; a windowed run shows the reason on
// screen (FailureScreen) and exits with status 1 once it is closed.
class RunFailure : public RuntimeSystem {
 public:
  explicit RunFailure(Runtime&) {}

  // Logs `reason` as an error. The first reason reported is the one kept.
  void Report(const std::string& reason);
  bool HasFailed() const { return failed_; }
  // The first reason reported; empty when none was.
  const std::string& Reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

}  // namespace engine
