#pragma once

namespace Ombrel::Flows {
class MainFlow;
}
namespace Ombrel::Items {
class Door;
}

namespace Ombrel {

// The exit of a main level: the last door spawned is the flow's `door`, the
// one it locks and unlocks; walking into any door of the level completes it.
class ExitDoor {
 public:
  // `door` becomes the exit (a later one replaces it) and completes the level
  // when the player walks in.
  static void Take(Flows::MainFlow& flow, Items::Door& door);
  // At ready: the exit locked and shown to the door arrow.
  static void Ready(Flows::MainFlow& flow);
  // Each frame: unlocked while the objective is cleared, locked otherwise.
  static void Follow(Flows::MainFlow& flow, bool cleared);
};

}  // namespace Ombrel
