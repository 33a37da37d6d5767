#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/RuntimeEvent.h"
#include "engine/core/Routine.h"
#include "services/OrderedMap.h"

namespace Vey {

// The catalogue of attribution events: one operation per event, each
// building the event's parameters (in a fixed order) from its arguments, the
// user's segment class and the providers the game registers. Parameters whose
// value is empty, or whose provider is absent, are left out. Every event
// leaves through one exit: it goes to onEventLogged and, while the services
// controller's verbose log is on, to the log. Nothing is sent to an outside
// service.
class AppsFlyerExtension {
 public:
  // Value providers; each may be absent.
  struct Config {
    std::function<std::string()> paramCompletedLevel;
    std::function<std::string()> paramTotalAchievementsUnlocked;
    std::function<std::string(const std::string& currencyName)> paramCreditsRemaining;
    std::function<std::string()> paramSoftCurrencySpent;
    std::function<std::string()> paramSoftCurrencyEarned;
    std::function<std::string()> paramHardCurrencyEarned;
    std::function<std::string()> paramHardCurrencySpent;
  };

  // The last play-time milestone reported, in minutes (only grows).
  static constexpr std::string_view PrefsPlaytime = "afx:playtime";
  // Game seconds between two checks of the play-time milestones.
  static constexpr float PlaytimeCheckSeconds = 10;

  // Every event built, with its parameters (a forwarding back end listens
  // here); the current Runtime's.
  inline static engine::RuntimeEvent<const std::string&, const StringMap&> onEventLogged;

  // Keeps a copy of the providers (for the current Runtime) and starts the
  // play-time milestones on the services controller's object.
  static void Init(const Config& config);
  static Config GetCurrentConfig();

  // Sets d[name] = value unless the value is empty.
  static void AddParam(StringMap& d, std::string_view name, std::string_view value);
  // An event built by the caller, as it stands.
  static void TrackEvent(std::string_view eventName, const StringMap& p);

  // One pass of the play-time milestones (5, 30, 60, 120, 180 minutes of
  // active play): reports each one passed since the last report, in order.
  static void CheckPlayTimeMilestones();

  static void TrackRetained1Day();
  static void TrackRetained3Day();
  static void TrackRetained7Day();
  static void TrackRetained14Day();
  static void TrackRetained21Day();
  static void TrackRetained30Day();
  static void TrackRetainedDay();

  static void TrackSessions1();
  static void TrackSessions10();
  static void TrackSessions25();
  static void TrackSessions50();
  static void TrackSessions100();
  static void TrackPlayTime5Minutes();
  static void TrackPlayTime30Minutes();
  static void TrackPlayTime60Minutes();
  static void TrackPlayTime120Minutes();
  static void TrackPlayTime180Minutes();

  static void TrackAchievement1(std::string_view description);
  static void TrackAchievement3(std::string_view description);
  static void TrackAchievement6(std::string_view description);
  static void TrackAchievement9(std::string_view description);
  static void TrackAchievementUnlocked(std::string_view description, std::string_view virtualCurrencyName,
                                       std::string_view creditsEarned, std::string_view achievement);

  static void TrackLevelAttempt(std::string_view level, std::string_view isSuccess, std::string_view score,
                                std::string_view totalAttempts, std::string_view virtualCurrencyName,
                                std::string_view creditsEarned);
  static void TrackTutorial(std::string_view isSuccess, std::string_view content, std::string_view virtualCurrencyName,
                            std::string_view creditsEarned, std::string_view totalAttempts);
  static void TrackItemUpgrade(std::string_view content, std::string_view creditsUsed,
                               std::string_view virtualCurrencyName);
  static void TrackCharacterUpgrade(std::string_view content, std::string_view creditsUsed,
                                    std::string_view virtualCurrencyName);
  static void TrackTowerUpgrade(std::string_view content, std::string_view creditsUsed,
                                std::string_view virtualCurrencyName);
  static void TrackDailyAward(std::string_view creditsEarned, std::string_view virtualCurrencyName);
  static void TrackHintUsage(std::string_view level, std::string_view score, std::string_view totalAttempts,
                             std::string_view virtualCurrencyName);
  static void TrackCurrencyUsage(std::string_view content, std::string_view creditsUsed,
                                 std::string_view virtualCurrencyName);
  static void TrackInvite(std::string_view description, std::string_view totalAttempts);

  static void TrackViewBanner(std::string_view placement);
  static void TrackViewInterstitial(std::string_view placement);
  static void TrackViewRewardedVideo(std::string_view placement);
  static void TrackClickBanner(std::string_view placement);
  static void TrackClickInterstitial(std::string_view placement);
  static void TrackClickRewardedVideo(std::string_view placement);

 private:
  static void LogEvent(std::string_view eventName, const StringMap& p);
  static int64_t DaysInstalled();
  static engine::Routine PlayTimeRoutine();
};

}  // namespace Vey
