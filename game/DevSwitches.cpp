/*
 * Turns text settings into development switches and acts on them while the game runs. Apply and
 * ParseLevel change their target only after accepting the whole value; otherwise they fill in the
 * error and return false. Update handles a pending start level before the alarm and the keys,
 * because a level change ends the call early.
 */
#include "game/DevSwitches.h"
#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>

#include "actors/Waypoints.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "progression/Chapter.h"
#include "services/AdPlacements.h"
#include "services/UI/SettingsPanel.h"

namespace Ombrel {

bool DevSwitches::Apply(std::string_view key, std::string_view value, std::string& error) {
  const char* first = value.data();
  const char* last = value.data() + value.size();
  if (key == "alarm") {
    double seconds = 0;
    auto [end, ec] = engine::FloatChars::FromChars(first, last, seconds);
    // Requiring end == last refuses trailing text: "12s" fails although 12 parses. The range test
    // also refuses NaN, as comparisons with it are false.
    if (ec == std::errc() && end == last && seconds >= 0 && seconds <= MaxAlarmSeconds) {
      alarmAfterSeconds = static_cast<float>(seconds);
      return true;
    }
    error = "alarm needs a number of seconds from 0 to " + std::to_string(static_cast<int64_t>(MaxAlarmSeconds)) +
            ", not '" + std::string(value) + "'";
    return false;
  }
  if (key == "level") {
    // Has its own branch so that a known but misplaced key is not reported as unknown.
    error = "level is chosen when the game boots, not by a switch of the running game";
    return false;
  }
  // Takes exactly "0" or "1"; "true", "01" and empty text are refused and leave the switch as it
  // was.
  auto flag = [&](bool& out) {
    if (value == "0" || value == "1") {
      out = value == "1";
      return true;
    }
    error = std::string(key) + " needs 0 or 1, not '" + std::string(value) + "'";
    return false;
  };
  if (key == "language") {
    if (value.empty()) {
      error = "language needs a name or a code";
      return false;
    }
    language = std::string(value);
    return true;
  }
  if (key == "dev") return flag(devKeys);
  if (key == "texts") return flag(showTexts);
  // This flag, like those for banner and settings, is a static of another class, written directly.
  if (key == "routes") return flag(Items::Waypoints::showRoutes);
  if (key == "verbose") return flag(verboseLog);
  if (key == "banner") return flag(Vey::AdPlacements::simulateBanner);
  if (key == "settings") return flag(Vey::UI::SettingsPanel::openAtStart);
  error = "unknown setting '" + std::string(key) +
          "' (known: dev=0|1, alarm=SECONDS, level=N, language=NAME, texts=0|1, routes=0|1, verbose=0|1, banner=0|1, "
          "settings=0|1)";
  return false;
}

bool DevSwitches::ParseLevel(std::string_view value, int64_t& level, std::string& error) {
  // Parsing into a local keeps the caller's level intact on failure. "7" gives 7, while "+7", "7a"
  // and "0" are refused, and a number too large for int64_t is reported through ec.
  int64_t parsed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (ec == std::errc() && end == value.data() + value.size() && parsed >= 1 && parsed <= MaxLevel) {
    level = parsed;
    return true;
  }
  error = "level needs a whole number from 1 to " + std::to_string(MaxLevel) + ", not '" + std::string(value) + "'";
  return false;
}

std::string DevSwitches::Usage() {
  return "settings (--set KEY=VALUE), for development:\n"
         "  dev=1               developer keys: L raises the alarm, N next level, G next language\n"
         "  alarm=SECONDS       raise the alarm that long after the level starts\n"
         "  level=N             start on level N\n"
         "  language=NAME       speak that language (a name or code) this run\n"
         "  texts=1             list every interface text over the level\n"
         "  routes=1            draw the patrol routes\n"
         "  verbose=1           the services' verbose log\n"
         "  banner=1            simulate an ad banner\n"
         "  settings=1          open the settings panel at the start\n";
}

void DevSwitches::Update() {
  GameController* game = GameController::Instance();
  if (!game) return;
  // Frames without a game controller return above and so do not count towards the alarm.
  elapsed_ += engine::Time::DeltaTime();
  if (const int64_t level = GameController::TakeStartLevel(); level > 0) {
    // A start level equal to the current one needs no reload and falls through to the alarm check.
    if (level != game->CurrentLevel()) {
      GameController::SetGameInfo("main", level);
      game->Retry();
      return;
    }
  }
  // A negative alarmAfterSeconds keeps the alarm off; with 5, this turns true once elapsed_
  // reaches 5.
  const bool timed = alarmAfterSeconds >= 0 && elapsed_ >= alarmAfterSeconds;
  if (timed) game->StartAlert();
  // Placed after the timed alarm, which therefore works without the developer keys.
  if (!devKeys) return;
  if (engine::Input::KeyDown(NextLanguageKey) && Mirel::Localization::IsReady()) Mirel::LanguageChoice::ChooseNext();
  if (engine::Input::KeyDown(NextLevelKey)) {
    GameController::SetGameInfo("main", Flows::MainFlow::NextLevel(game->CurrentLevel()));
    game->Retry();
    // Leaves before the alarm key is read, so pressing both in one frame only changes the level.
    return;
  }
  if (engine::Input::KeyDown(AlarmKey)) game->StartAlert();
}

}  // namespace Ombrel
