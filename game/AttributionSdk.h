#pragma once
#include <string>
#include <string_view>

namespace Ombrel {

// Stand-in for the outside attribution service's client library, which this
// platform does not have: it takes the calls the application controller
// makes and keeps what it was given, for the current Runtime (a new Runtime
// starts with nothing given). It reports nothing anywhere.
class AttributionSdk {
 public:
  static void SetDeveloperKey(std::string_view key);
  static void SetAppId(std::string_view appId);
  // Initialised when the key has 22 letters and an app id is set; otherwise
  // a warning is logged and the service stays off.
  static void Init(std::string_view devKey, std::string_view callbackObjectName);
  static bool IsInitialized();
  static const std::string& DeveloperKey();
  static const std::string& AppId();
  static const std::string& CallbackObjectName();
};

}  // namespace Ombrel
