/*
 * Records a run's first failure; later reports are logged but change nothing.
 */
#include "engine/app/RunFailure.h"

#include "engine/core/Log.h"

namespace engine {

void RunFailure::Report(const std::string& reason) {
  Log::Error(reason);
  if (failed_) return;
  failed_ = true;
  reason_ = reason;
}

}  // namespace engine
