#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "stage/Flow.h"

namespace engine {
class NavSurface;
}
namespace Ombrel::Items {
class Actor;
}

namespace Ombrel::Flows {

// The rules of a level of type "main". The primary pointer steers the
// player's actor: where the pointer goes down is the pivot; any offset from
// it moves the player at full speed in the offset's direction (screen x to
// world x, screen up to world +z), walking before the alarm and running
// after it, until the pointer is released. The level's enemies are the
// spawned actors that are neither the player, an ally nor passive; while the
// alert is in force and the last of them is dead or gone, the alert and the
// music stop. The navigation data of the level is built from its geometry
// after the first physics step that follows the level's build.
class MainFlow : public Plexa::Flow {
 public:
  bool isMoving = false;
  engine::Vec3 inputPivotPosition{0, 0, 0};
  std::vector<engine::Ref<Items::Actor>> allEnemy;   // in spawn order
  engine::Ref<engine::NavSurface> navigationSurface;  // set in the flow template

  // The pointer's current screen position as (x, 0, y) in pixels.
  static engine::Vec3 TouchPosition();

  void OnItemSpawned(Plexa::Item& item) override;
  void OnReady() override;
  void Update() override;

 private:
  void ReadInput();
  // False while the alert is in force and an enemy lives; the alert and the
  // music stop when it is in force and none does.
  bool EnemiesCleared();
  engine::Routine BuildNavigation();
};

}  // namespace Ombrel::Flows
