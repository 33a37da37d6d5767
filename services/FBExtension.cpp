/*
 * Reduces an app event to its name in the verbose log, dropping the value and parameters.
 */
#include "services/FBExtension.h"

#include "services/VeyController.h"

namespace Vey {

void FBExtension::LogAppEvent(std::string_view logEvent, std::optional<float>, const TrackerPayload&) {
  VeyController::VerboseLog("FB.LogAppEvent " + std::string(logEvent));
}

}  // namespace Vey
