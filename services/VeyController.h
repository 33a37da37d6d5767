#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/AudioManager.h"
#include "framework/Singleton.h"
#include "services/EzLauncher.h"
#include "services/SessionCounter.h"

namespace engine {
class Transform;
}
namespace Mirel {
class Touchable;
}

namespace Vey {

// The application-wide services controller (one per run, in the start-up
// scene, the first service to wake). At creation it opens the secure store
// under its two key texts, loads the save file into it, seeds the settings
// and raises onSecurePrefsInitialized (the game starts on it), then opens the
// analytics session, counts the session and records consent. While the app
// runs it counts sessions and retention days, closes and reopens sessions
// around long pauses, and writes the store to the save file at every pause
// (and so at exit). Times come from Vey::Clock.
//
// The player's language choice (Mirel::LanguageChoice) is kept in the secure
// store too, under "language", from the store's opening until the
// controller goes.
//
// The save file is written through a temporary file and a rename: a crash or
// kill during a save leaves the old file or the new one, never a broken one.
// Besides every pause, it is written after every change of the store, at the
// end of the frame, at most once per MinSecondsBetweenSaves (unscaled time);
// a failed write is tried again at the next save. A save file that cannot be
// read whole is logged, kept aside under a new name and the store starts
// empty. Both problems are announced once (onSaveProblem) for the player.
// Any failure of the start-up ends the run as broken (engine::RunFailure),
// never as a run without a game.
//
// The controller runs the start-up, consent and the launcher, the input
// blocker and when to save; what it keeps is others' work: the settings in
// the store (StoredSettings), the sessions (SessionCounter) and the save
// file (SaveFile).
class VeyController : public Mirel::Singleton<VeyController> {
 public:
  static constexpr std::string_view TypeName = "Vey.VeyController";

  // Keys in the secure store.
  static constexpr std::string_view PrefsMuteMusic = "mute";
  static constexpr std::string_view PrefsMuteSFX = "mute_sfx";
  static constexpr std::string_view PrefsVibration = "vibration";
  static constexpr std::string_view PrefsUserSessionIndex = "user_session_index";
  static constexpr std::string_view PrefsUserSegmentClass = "user_segment_class";
  static constexpr std::string_view PrefsUserLaunchDay = "user_launch_day";
  static constexpr std::string_view PrefsGDPRApplicable = "gdpr_applicable";
  static constexpr std::string_view PrefsGDPRConsentConfirmed = "gdpr_consent_confirmed";
  static constexpr std::string_view PrefsGDPRAnalytics = "gdpr_analytics";
  static constexpr std::string_view PrefsGDPRAds = "gdpr_ads";
  // The one value in the engine's plain preferences.
  static constexpr std::string_view PrefsPersistentDataPath = "persistentDataPath";
  static constexpr int64_t LongPauseTicks = SessionCounter::LongPauseTicks;
  static constexpr int64_t MinSessionTicks = SessionCounter::MinSessionTicks;

  // --- settings (set on the controller in the start-up scene) ---
  std::string securePrefsKey;           // 16, 24 or 32 bytes of UTF-8; from the configuration
  std::string securePrefsSerializeKey;  // likewise
  std::string securePrefsFilename = "save.dat";
  Mirel::AudioManager::Clip soundClick;
  bool forceGDPR = false;
  bool verboseLog = false;
  std::vector<std::string> segmentClasses = {"class_a", "class_b", "class_c", "class_d", "class_e"};
  int32_t interstitialRepeat = 3;
  float interstitialDelay = 60;
  float interstitialAfterRewardedDelay = 0;

  // --- events ---
  engine::Event<> onSecurePrefsInitialized;
  engine::Event<> onSDKInitialized;
  engine::Event<> onRemoteVarsUpdated;
  engine::Event<> onBeforeSaveProgress;
  engine::Event<engine::Transform*> onButtonExClicked;
  // What the player is told about the save file.
  enum class SaveProblem { UnreadableKeptAside, NotSaved };
  // Raised once per problem: when an unreadable save was kept aside at
  // start-up, and at the first failed save after a good one.
  engine::Event<SaveProblem> onSaveProblem;
  static constexpr double MinSecondsBetweenSaves = 0.5;

  // --- properties ---
  // Of the current Runtime's controller: set as its start-up begins and
  // as it ends (both stay set once the controller has gone).
  static bool IsReady();
  static bool IsEzLauncherReady();
  // The save folder: cached in the plain preferences at the first use, so
  // the installation keeps one folder.
  static std::filesystem::path PersistentDataPath();
  std::filesystem::path SaveFilePath() const;
  bool IsMuted() const;
  bool IsSFXMuted() const;
  bool IsVibrationEnabled() const;
  bool AnalyticsConsent() const;
  bool AdsConsent() const;
  bool IsGDPRConsentConfirmed() const;
  bool IsAllowedToPreloadAds() const { return isAllowedToPreloadAds_; }
  // True while the input blocker's object is inactive (or there is none).
  bool IsInputEnabled();
  // The stored segment class ("" when absent or the store is not open).
  static std::string SegmentClass();
  SessionState CurrentSessionState() const { return sessions_.State(); }
  bool IsSecurePrefsLoaded() const { return isSecurePrefsLoaded_; }
  // Whether this run found the save unreadable and kept it aside.
  bool KeptUnreadableSaveAside() const { return keptUnreadableSaveAside_; }
  // Whether the store changed since the last save.
  bool HasUnsavedChanges() const { return unsavedChanges_; }
  bool isWatchingAd = false;

  // --- operations ---
  void SetConsentEnabled(bool analytics, bool ads);
  void ConfirmGDPRConsent(bool analytics, bool ads);
  void SaveProgress();
  void EnableInput();
  void DisableInput();
  void ToggleMuteMusic();
  void ToggleMuteSFX();
  void ToggleVibration();
  // An information line while the live controller's verboseLog is on.
  static void VerboseLog(std::string_view message);
  static bool IsVerboseLogOn();

  // Start-up modules run by the launcher at consent; none in this game.
  // Absent or already listed modules are not added.
  void AddLauncher(std::shared_ptr<ILauncher> launcher);
  const EzLauncher::Modules& Launchers() const { return launchers_; }

  void CreateSession(bool force) { sessions_.Create(force); }
  void TrackSession() { sessions_.Count(); }
  void TrackRetention() { sessions_.TrackRetention(); }

  void Awake() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void StartUp();
  void LoadSaveFile();
  void KeepUnreadableSaveAside(const std::filesystem::path& file);
  void SeedSettings();
  void KeepLanguageChoiceInStore();
  void OnLauncherProgress(float progress);
  void OnRemoteVarsUpdated();
  void UpdateSDKConsentSettings(bool analytics, bool ads);
  void OnResume();
  Mirel::Touchable* InputBlocker();

  struct Flags {
    bool ready = false;
    bool launcherReady = false;
  };
  static Flags& RunFlags();
  bool isSecurePrefsLoaded_ = false;
  bool isAllowedToPreloadAds_ = false;
  bool inputBlockerLookedUp_ = false;
  engine::Ref<Mirel::Touchable> inputBlocker_;
  SessionCounter sessions_;
  EzLauncher::Modules launchers_;
  engine::Connection launcherConnection_, remoteConfigConnection_;
  bool languageStoreSet_ = false;
  bool keptUnreadableSaveAside_ = false;
  bool unsavedChanges_ = false;
  bool saving_ = false;
  bool lastSaveFailed_ = false;
  double lastSaveTime_ = -1e9;
};

}  // namespace Vey
