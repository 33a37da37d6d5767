/*
 * Reduces a tracked event to its name in the verbose log, dropping the parameters.
 */
#include "services/MaxSdkExtension.h"

#include "services/VeyController.h"

namespace Vey {

void MaxSdkExtension::TrackEvent(std::string_view name, const StringMap&) {
  VeyController::VerboseLog("MaxSdk.TrackEvent " + std::string(name));
}

}  // namespace Vey
