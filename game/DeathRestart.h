#pragma once

namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel {

// The restart of a main level after the player's death: once the death
// animation is 0.9 played the flow's `retryHint` shows, and a release of the
// pointer (of a press that did not begin on the interface) fails the level:
// the stage's `OnFailed` is raised and the game controller reloads the same
// level.
class DeathRestart {
 public:
  static void Update(Flows::MainFlow& flow, bool pressOnInterface);
};

}  // namespace Ombrel
