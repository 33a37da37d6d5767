#pragma once
#include <optional>
#include <string_view>

#include "services/PayloadValue.h"

namespace Vey {

// App events meant for the social service: written as a verbose line
// ("FB.LogAppEvent <name>") and sent nowhere.
class FBExtension {
 public:
  static void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum = std::nullopt,
                          const TrackerPayload& parameters = {});
};

}  // namespace Vey
