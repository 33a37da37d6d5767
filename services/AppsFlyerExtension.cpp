/*
 * Builds named attribution events and publishes them through LogEvent. A Track method chains calls
 * on a temporary Params, which gathers arguments, provider values and the segment class into a
 * StringMap, and the finished map goes to the listeners and then, if verbose, to the log. Init
 * stores the providers those chains read, so events raised before it still go out but lack the
 * provider values. Init also starts a loop that compares active play time with a stored milestone
 * and raises the play-time events itself; the other events wait for a caller.
 */
#include "services/AppsFlyerExtension.h"

#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"
#include "progression/SecurePrefs.h"
#include "services/Clock.h"
#include "services/Tracker.h"
#include "services/VeyController.h"

namespace Vey {
namespace {
using Mirel::SecurePrefs;

// The providers the game registered in this Runtime.
const engine::PerRuntime<AppsFlyerExtension::Config> g_providers;

AppsFlyerExtension::Config& Providers() { return g_providers.Get(); }

// Adds parameters in the order they are asked for; the groups are the
// shorthands of the catalogue.
class Params {
 public:
  // Holds a reference to the registered Config, not a copy, so providers are called while the
  // event is being built and report the values of that moment.
  Params() : c_(Providers()) {}
  // Returns the object itself so calls can be chained. The value is copied into the map by
  // AddParam, which is why the short-lived strings returned by providers may be passed as views.
  Params& Add(std::string_view name, std::string_view value) {
    AppsFlyerExtension::AddParam(d_, name, value);
    return *this;
  }
  // An empty std::function throws when called, hence the test before each provider call in this
  // class. A provider that returns an empty string has the same effect as an absent one.
  Params& Level() {
    if (c_.paramCompletedLevel) Add("af_level", c_.paramCompletedLevel());
    return *this;
  }
  // Needs no provider test, as the value comes from the services controller and not from Config.
  Params& Segment() { return Add("param_4", VeyController::SegmentClass()); }
  // The order here is soft earned, hard earned, soft spent, hard spent, which differs from the
  // field order in Config. Each provider is tested separately, so a game that registers just one
  // of them still gets that one under its own number.
  Params& Currency() {
    if (c_.paramSoftCurrencyEarned) Add("param_5", c_.paramSoftCurrencyEarned());
    if (c_.paramHardCurrencyEarned) Add("param_6", c_.paramHardCurrencyEarned());
    if (c_.paramSoftCurrencySpent) Add("param_7", c_.paramSoftCurrencySpent());
    if (c_.paramHardCurrencySpent) Add("param_8", c_.paramHardCurrencySpent());
    return *this;
  }
  // The provider is asked for the balance of this currency, even if the name is empty. The name
  // itself is not added; events that report it add af_virtual_currency_name separately.
  Params& Remaining(std::string_view currencyName) {
    if (c_.paramCreditsRemaining) Add("credits_remaining", c_.paramCreditsRemaining(std::string(currencyName)));
    return *this;
  }
  Params& Achievements() {
    if (c_.paramTotalAchievementsUnlocked) Add("param_9", c_.paramTotalAchievementsUnlocked());
    return *this;
  }
  // The reference lives only as long as this Params. The helpers below return StringMap by value,
  // which copies it in time, and a map passed straight to LogEvent stays valid because the
  // temporary lasts until the end of that full expression.
  const StringMap& Map() const { return d_; }

 private:
  const AppsFlyerExtension::Config& c_;
  StringMap d_;
};

// The parameters of the session and play-time events.
StringMap Milestone() { return Params().Level().Segment().Currency().Map(); }

// Shared by the numbered achievement events; TrackAchievementUnlocked builds a different set of
// its own.
StringMap Achievement(std::string_view description) {
  return Params().Level().Add("af_description", description).Segment().Currency().Map();
}

// Shared by the item, character and tower upgrades, which differ in event name alone. A change of
// order or content here changes all three.
StringMap Upgrade(std::string_view content, std::string_view creditsUsed, std::string_view currency) {
  return Params()
      .Add("af_content", content)
      .Level()
      .Add("credits_used", creditsUsed)
      .Remaining(currency)
      .Add("af_virtual_currency_name", currency)
      .Segment()
      .Map();
}

StringMap Placement(std::string_view placement) { return Params().Add("param_10", placement).Map(); }
}  // namespace

// The services controller must already exist, because its instance is used at once to host the
// routine. The providers are stored first, so they are in place before the loop can report
// anything.
void AppsFlyerExtension::Init(const Config& config) {
  Providers() = config;
  VeyController* host = VeyController::Instance();
  host->StartRoutine(PlayTimeRoutine());
}

// Uses Find and its null result to tell that nothing is registered, and then returns a Config with
// every provider absent. The result is a copy: changing it does not affect later events.
AppsFlyerExtension::Config AppsFlyerExtension::GetCurrentConfig() {
  const Config* c = g_providers.Find();
  return c ? *c : Config{};
}

void AppsFlyerExtension::AddParam(StringMap& d, std::string_view name, std::string_view value) {
  if (!value.empty()) d.Set(name, std::string(value));
}

void AppsFlyerExtension::TrackEvent(std::string_view eventName, const StringMap& p) { LogEvent(eventName, p); }

// Listeners are called before the verbose test, so AnalyticsEventLog receives events whether or
// not verbose logging is on. The parameters are logged as one entry with a line per pair, and that
// entry is skipped for an event without parameters.
void AppsFlyerExtension::LogEvent(std::string_view eventName, const StringMap& p) {
  onEventLogged.Invoke(std::string(eventName), p);
  if (!VeyController::IsVerboseLogOn()) return;
  engine::Log::Info("AppsFlyer.trackRichEvent " + std::string(eventName));
  std::string text;
  for (const auto& [key, value] : p) text += key + " = " + value + "\n";
  if (!text.empty()) engine::Log::Info(text);
}

// Integer division drops the part day: a total of 36 hours gives 1, and 23 hours gives 0.
int64_t AppsFlyerExtension::DaysInstalled() { return Tracker::PlayTimeTotal() / Clock::TicksPerDay; }

// Compares active ticks with each threshold and saves the milestone after reporting it. With 5
// stored and 65 minutes active, 30 and 60 are reported and 60 is stored; 120 waits for a later
// pass.
void AppsFlyerExtension::CheckPlayTimeMilestones() {
  // Inside this function the local type hides the Milestone() helper above, which the report
  // functions still use.
  struct Milestone {
    int64_t minutes;
    void (*report)();
  };
  // Must stay in ascending order: every report overwrites the stored value, so the last one
  // written has to be the highest.
  static constexpr Milestone kMilestones[] = {{5, TrackPlayTime5Minutes},
                                              {30, TrackPlayTime30Minutes},
                                              {60, TrackPlayTime60Minutes},
                                              {120, TrackPlayTime120Minutes},
                                              {180, TrackPlayTime180Minutes}};
  // Read once before the loop. The saves below do not change this copy, which is enough because
  // each threshold is visited once per pass.
  const int64_t reported = SecurePrefs::GetLong(PrefsPlaytime);
  const int64_t active = Tracker::PlayTimeActive();
  for (const Milestone& m : kMilestones) {
    if (reported < m.minutes && active >= m.minutes * Clock::TicksPerMinute) {
      // Reported first, saved second: if a listener throws, the milestone stays unsaved and is
      // reported again on a later pass instead of being lost.
      m.report();
      SecurePrefs::SetLong(PrefsPlaytime, m.minutes);
    }
  }
}

// Has no exit of its own. It waits before the first check, so a milestone is noticed up to about
// one interval after it was reached.
engine::Routine AppsFlyerExtension::PlayTimeRoutine() {
  for (;;) {
    co_await engine::WaitSeconds(PlaytimeCheckSeconds);
    CheckPlayTimeMilestones();
  }
}

// The fixed-day events carry no parameters and check nothing; the caller decides that the day has
// come.
void AppsFlyerExtension::TrackRetained1Day() { LogEvent("af_day_1_retained", {}); }
void AppsFlyerExtension::TrackRetained3Day() { LogEvent("af_day_3_retained", {}); }
void AppsFlyerExtension::TrackRetained7Day() { LogEvent("af_day_7_retained", {}); }
void AppsFlyerExtension::TrackRetained14Day() { LogEvent("af_day_14_retained", {}); }
void AppsFlyerExtension::TrackRetained21Day() { LogEvent("af_day_21_retained", {}); }
void AppsFlyerExtension::TrackRetained30Day() { LogEvent("af_day_30_retained", {}); }
// Unlike the fixed-day events, this one sends the day count itself, in param_2, along with level,
// currency and achievement values.
void AppsFlyerExtension::TrackRetainedDay() {
  LogEvent("af_days_retained",
           Params().Level().Add("param_2", std::to_string(DaysInstalled())).Currency().Achievements().Map());
}

// Session counts are not tracked here; the caller picks the method that matches its count.
void AppsFlyerExtension::TrackSessions1() { LogEvent("af_playsession_1", Milestone()); }
void AppsFlyerExtension::TrackSessions10() { LogEvent("af_playsession_10", Milestone()); }
void AppsFlyerExtension::TrackSessions25() { LogEvent("af_playsession_25", Milestone()); }
void AppsFlyerExtension::TrackSessions50() { LogEvent("af_playsession_50", Milestone()); }
void AppsFlyerExtension::TrackSessions100() { LogEvent("af_playsession_100", Milestone()); }
// CheckPlayTimeMilestones calls these five through its table. Calling one directly does not update
// PrefsPlaytime, so the regular check would still report that milestone.
void AppsFlyerExtension::TrackPlayTime5Minutes() { LogEvent("af_playtime_5minutes", Milestone()); }
void AppsFlyerExtension::TrackPlayTime30Minutes() { LogEvent("af_playtime_30minutes", Milestone()); }
void AppsFlyerExtension::TrackPlayTime60Minutes() { LogEvent("af_playtime_60minutes", Milestone()); }
void AppsFlyerExtension::TrackPlayTime120Minutes() { LogEvent("af_playtime_120minutes", Milestone()); }
void AppsFlyerExtension::TrackPlayTime180Minutes() { LogEvent("af_playtime_180minutes", Milestone()); }

void AppsFlyerExtension::TrackAchievement1(std::string_view d) { LogEvent("af_achievement_1", Achievement(d)); }
void AppsFlyerExtension::TrackAchievement3(std::string_view d) { LogEvent("af_achievement_3", Achievement(d)); }
void AppsFlyerExtension::TrackAchievement6(std::string_view d) { LogEvent("af_achievement_6", Achievement(d)); }
void AppsFlyerExtension::TrackAchievement9(std::string_view d) { LogEvent("af_achievement_9", Achievement(d)); }
// Here param_9 is the caller's achievement text, whereas Achievements() fills the same name from a
// provider.
void AppsFlyerExtension::TrackAchievementUnlocked(std::string_view description, std::string_view virtualCurrencyName,
                                                  std::string_view creditsEarned, std::string_view achievement) {
  LogEvent("af_achievement_unlocked", Params()
                                          .Add("af_description", description)
                                          .Add("af_virtual_currency_name", virtualCurrencyName)
                                          .Add("credits_earned", creditsEarned)
                                          .Remaining(virtualCurrencyName)
                                          .Segment()
                                          .Add("param_9", achievement)
                                          .Map());
}

// The level comes from the argument and not from the Level() provider, so the attempted level may
// differ from the completed one. Arguments passed empty are simply left out.
void AppsFlyerExtension::TrackLevelAttempt(std::string_view level, std::string_view isSuccess, std::string_view score,
                                           std::string_view totalAttempts, std::string_view virtualCurrencyName,
                                           std::string_view creditsEarned) {
  LogEvent("af_level_attempt", Params()
                                   .Add("af_level", level)
                                   .Add("af_success", isSuccess)
                                   .Add("af_score", score)
                                   .Add("param_1", totalAttempts)
                                   .Add("af_virtual_currency_name", virtualCurrencyName)
                                   .Add("credits_earned", creditsEarned)
                                   .Remaining(virtualCurrencyName)
                                   .Segment()
                                   .Map());
}

void AppsFlyerExtension::TrackTutorial(std::string_view isSuccess, std::string_view content,
                                       std::string_view virtualCurrencyName, std::string_view creditsEarned,
                                       std::string_view totalAttempts) {
  LogEvent("af_tutorial_completion", Params()
                                         .Add("af_success", isSuccess)
                                         .Add("af_content", content)
                                         .Add("af_virtual_currency_name", virtualCurrencyName)
                                         .Add("credits_earned", creditsEarned)
                                         .Remaining(virtualCurrencyName)
                                         .Add("param_1", totalAttempts)
                                         .Segment()
                                         .Map());
}

void AppsFlyerExtension::TrackItemUpgrade(std::string_view content, std::string_view creditsUsed,
                                          std::string_view virtualCurrencyName) {
  LogEvent("af_item_upgrade", Upgrade(content, creditsUsed, virtualCurrencyName));
}
void AppsFlyerExtension::TrackCharacterUpgrade(std::string_view content, std::string_view creditsUsed,
                                               std::string_view virtualCurrencyName) {
  LogEvent("af_character_upgrade", Upgrade(content, creditsUsed, virtualCurrencyName));
}
void AppsFlyerExtension::TrackTowerUpgrade(std::string_view content, std::string_view creditsUsed,
                                           std::string_view virtualCurrencyName) {
  LogEvent("af_tower_upgrade", Upgrade(content, creditsUsed, virtualCurrencyName));
}

// The currency name serves only to look up the remaining balance; it is not sent as a parameter.
void AppsFlyerExtension::TrackDailyAward(std::string_view creditsEarned, std::string_view virtualCurrencyName) {
  LogEvent("af_daily_award_collect",
           Params().Level().Add("credits_earned", creditsEarned).Remaining(virtualCurrencyName).Segment().Currency().Map());
}

// As in TrackDailyAward, the currency name only selects the balance. No segment class is added to
// this event.
void AppsFlyerExtension::TrackHintUsage(std::string_view level, std::string_view score, std::string_view totalAttempts,
                                        std::string_view virtualCurrencyName) {
  LogEvent("af_hint_usage", Params()
                                .Add("af_level", level)
                                .Add("af_score", score)
                                .Add("param_1", totalAttempts)
                                .Remaining(virtualCurrencyName)
                                .Map());
}

// Close to Upgrade but not interchangeable with it: the balance comes before the level, and the
// currency totals take the place of the segment class.
void AppsFlyerExtension::TrackCurrencyUsage(std::string_view content, std::string_view creditsUsed,
                                            std::string_view virtualCurrencyName) {
  LogEvent("af_spent_credits", Params()
                                   .Add("af_content", content)
                                   .Add("credits_used", creditsUsed)
                                   .Remaining(virtualCurrencyName)
                                   .Level()
                                   .Add("af_virtual_currency_name", virtualCurrencyName)
                                   .Currency()
                                   .Map());
}

// Uses no provider, so its content does not depend on what Init registered.
void AppsFlyerExtension::TrackInvite(std::string_view description, std::string_view totalAttempts) {
  LogEvent("af_invite", Params()
                            .Add("af_description", description)
                            .Add("param_1", totalAttempts)
                            .Add("param_2", std::to_string(DaysInstalled()))
                            .Map());
}

// The view and click events carry the placement alone; an empty placement still raises the event,
// with no parameters.
void AppsFlyerExtension::TrackViewBanner(std::string_view p) { LogEvent("af_view_banner", Placement(p)); }
void AppsFlyerExtension::TrackViewInterstitial(std::string_view p) { LogEvent("af_view_inter", Placement(p)); }
void AppsFlyerExtension::TrackViewRewardedVideo(std::string_view p) { LogEvent("af_view_reward", Placement(p)); }
void AppsFlyerExtension::TrackClickBanner(std::string_view p) { LogEvent("af_click_banner", Placement(p)); }
void AppsFlyerExtension::TrackClickInterstitial(std::string_view p) { LogEvent("af_click_inter", Placement(p)); }
void AppsFlyerExtension::TrackClickRewardedVideo(std::string_view p) { LogEvent("af_click_reward", Placement(p)); }

}  // namespace Vey
