#pragma once
#include <string_view>

#include "services/OrderedMap.h"

namespace Vey {

// Events meant for the ad mediation service: written as a verbose line
// ("MaxSdk.TrackEvent <name>") and sent nowhere.
class MaxSdkExtension {
 public:
  static void TrackEvent(std::string_view name, const StringMap& parameters = {});
};

}  // namespace Vey
