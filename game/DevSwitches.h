#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace Ombrel {

// Development switches on the game scene, for seeing paths of the game
// without playing up to them:
//   key L, or "--set alarm=SECONDS" after the level starts: raise the alarm;
//   key N: go on to the next level;
//   "--set level=N": start on level N instead of level 1 (once per run);
//   "--set routes=1": draw the patrol routes (Items::Waypoints::showRoutes).
class DevSwitches : public engine::Component {
 public:
  static constexpr int AlarmKey = 'l';
  static constexpr int NextLevelKey = 'n';
  inline static float alarmAfterSeconds = -1;  // below 0: only the key
  inline static int64_t startLevel = 0;        // 0: the normal start

  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace Ombrel
