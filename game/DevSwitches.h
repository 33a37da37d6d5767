#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Ombrel {

// Development switches on the game scene, for seeing paths of the game
// without playing up to them:
//   key L, or "--set alarm=SECONDS" after the level starts: raise the alarm;
//   key N: go on to the next level;
//   "--set level=N": start on level N instead of level 1 (once per run);
//   key G: the next language (stored like the player's choice);
//   "--set language=NAME": speak that language (a name or code) this run;
//   "--set texts=1": list every interface text over the level;
//   "--set routes=1": draw the patrol routes (Items::Waypoints::showRoutes).
//   "--set verbose=1": the services controller's verbose log on.
class DevSwitches : public engine::Component {
 public:
  static constexpr int AlarmKey = 'l';
  static constexpr int NextLevelKey = 'n';
  static constexpr int NextLanguageKey = 'g';
  inline static float alarmAfterSeconds = -1;  // below 0: only the key
  inline static int64_t startLevel = 0;        // 0: the normal start
  inline static std::string language;          // empty: the player's or the device's
  inline static bool showTexts = false;
  inline static bool verboseLog = false;

  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace Ombrel
