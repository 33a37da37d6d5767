#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Ombrel {

// Development switches on the game scene, for seeing paths of the game
// without playing up to them:
//   "--set dev=1": the developer keys below (a plain run has none);
//   key L, or "--set alarm=SECONDS" after the level starts: raise the alarm;
//   key N: go on to the next level;
//   "--set level=N": start on level N instead of level 1 (once per run): a
//   boot option (the boot's level choice, GameController::AskForStartLevel),
//   read by ParseLevel;
//   key G: the next language (stored like the player's choice);
//   "--set language=NAME": speak that language (a name or code) this run;
//   "--set texts=1": list every interface text over the level;
//   "--set routes=1": draw the patrol routes (Items::Waypoints::showRoutes);
//   "--set verbose=1": the services controller's verbose log on;
//   "--set banner=1": simulate an ad banner; "--set settings=1": open the
//   settings panel at start.
class DevSwitches : public engine::Component {
 public:
  static constexpr int AlarmKey = 'l';
  static constexpr int NextLevelKey = 'n';
  static constexpr int NextLanguageKey = 'g';
  inline static float alarmAfterSeconds = -1;  // below 0: only the key
  inline static std::string language;          // empty: the player's or the device's
  inline static bool showTexts = false;
  inline static bool verboseLog = false;
  inline static bool devKeys = false;  // keys L, N and G
  // The longest alarm delay and the highest level a setting may ask for.
  static constexpr double MaxAlarmSeconds = 1e6;
  static constexpr int64_t MaxLevel = 1'000'000;

  // Applies one "--set KEY=VALUE": "alarm" takes seconds from 0 to
  // MaxAlarmSeconds, "language" any name or code, the other switches 0 or
  // 1. Anything else (an unknown key, "level", which the boot takes, text
  // that is not wholly such a number, a number out of range) changes
  // nothing and is false, with `error` saying why.
  static bool Apply(std::string_view key, std::string_view value, std::string& error);
  // Reads the value of "--set level=N": a whole number from 1 to MaxLevel;
  // false (with `error`, `level` unchanged) for anything else.
  static bool ParseLevel(std::string_view value, int64_t& level, std::string& error);
  // The switches, for the program's --help.
  static std::string Usage();

  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace Ombrel
