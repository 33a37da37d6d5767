#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Ombrel {

// Stand-in for the outside social service's app-events library, which this
// platform does not have. Initialisation succeeds when an app id has been
// configured and completes at the end of the frame it was started in, as the
// real library completes later than the call; activations are only counted.
// What it was given and counted belongs to the current Runtime.
class SocialSdk {
 public:
  static void Configure(std::string_view appId);
  static bool IsInitialized();
  // Starts initialisation; `onInitComplete` runs once it has finished
  // (successfully or not) — after this frame's updates, or at once when no
  // engine runtime is running.
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static int ActivationCount();
};

}  // namespace Ombrel
