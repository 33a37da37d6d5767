/*
 * Brings the services up in a fixed order, then decides when the secure store goes to disk.
 * StartUp opens the store, loads the save file, listens for changes and only then seeds the
 * settings, opens the session and starts the launcher. Consent runs as a chain: SetConsentEnabled
 * stores the answers, a launcher progress of 1 reaches OnLauncherProgress, and that reads them
 * back and raises onSDKInitialized. A store change only sets unsavedChanges_; LateUpdate, a pause
 * or ConfirmGDPRConsent leads to SaveProgress, which writes.
 */
#include "services/VeyController.h"

#include <utility>

#include "engine/app/RunFailure.h"
#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Time.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "framework/LanguageChoice.h"
#include "framework/Touchable.h"
#include "progression/SecurePrefs.h"
#include "services/AdPlacements.h"
#include "services/DeviceServices.h"
#include "services/RemoteVars.h"
#include "services/SaveFile.h"
#include "services/StoredSettings.h"
#include "services/Tracker.h"

namespace fs = std::filesystem;

namespace Vey {
namespace {
using Mirel::SecurePrefs;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// ------------------------------------------------------------- start-up

void VeyController::Awake() {
  if (!RegisterSingleton()) return;
  // A start-up that throws would leave a run with no game and no word why.
  try {
    StartUp();
  } catch (const std::exception& e) {
    GetRuntime().GetSystem<engine::RunFailure>().Report(std::string("The services could not start: ") + e.what());
  }
}

VeyController::Flags& VeyController::RunFlags() {
  static const engine::PerRuntime<Flags> flags;
  return flags.Get();
}

// HasCurrent is asked first, so the per-runtime flags are not looked up when there is no runtime;
// the answer is then false.
bool VeyController::IsReady() { return engine::Runtime::HasCurrent() && RunFlags().ready; }
bool VeyController::IsEzLauncherReady() { return engine::Runtime::HasCurrent() && RunFlags().launcherReady; }

void VeyController::StartUp() {
  RunFlags().ready = true;
  engine::Time::SetTargetFrameRate(60);

  try {
    // A failure here is logged and start-up goes on with the store closed, which is why later
    // steps ask IsInitialized before they use it.
    SecurePrefs::Init(securePrefsKey, securePrefsSerializeKey);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The secure store could not be opened: ") + e.what());
  }
  if (SecurePrefs::IsInitialized()) LoadSaveFile();
  // Set even when the store did not open: it tells SaveProgress that loading is over, so a save
  // can no longer replace the file before it was read.
  isSecurePrefsLoaded_ = true;
  // Added after LoadSaveFile, so loading does not count as an unsaved change, while writes made
  // from here on do. Changes made while saving_ is set are skipped because that save already
  // includes them.
  SecurePrefs::OnChanged().AddListener(*this, [this] {
    if (!saving_) unsavedChanges_ = true;
  });
  if (keptUnreadableSaveAside_) onSaveProblem.Invoke(SaveProblem::UnreadableKeptAside);
  StoredSettings::Seed(segmentClasses, forceGDPR);
  languageStoreSet_ = StoredSettings::KeepLanguageChoice();
  onSecurePrefsInitialized.Invoke();

  // A variable that already exists keeps its value; the controller's setting only fills a gap.
  if (!RemoteVars::Has("interstitialRepeat")) RemoteVars::Add<int32_t>("interstitialRepeat", interstitialRepeat);
  if (!RemoteVars::Has("interstitialDelay")) RemoteVars::Add<float>("interstitialDelay", interstitialDelay);
  if (!RemoteVars::Has("interstitialRewardedDelay"))
    RemoteVars::Add<float>("interstitialRewardedDelay", interstitialAfterRewardedDelay);

  EnableInput();
  if (SecurePrefs::IsInitialized()) Tracker::InitializeSession();
  Tracker::AddReadyValidation([] { return IsEzLauncherReady(); });
  CreateSession(false);

  // The connections take the listeners off when this controller goes (the
  // remote configuration's event is process-wide).
  launcherConnection_ = engine::Connection(EzLauncher::onProgress, *this, [this](float p) { OnLauncherProgress(p); });
  remoteConfigConnection_ =
      engine::Connection(engine::RemoteConfig::OnValuesArrived(), *this, [this] { OnRemoteVarsUpdated(); });

  // Must follow the launcher connection: with no modules listed, this raises progress 1 at once,
  // and OnLauncherProgress runs inside the call.
  SetConsentEnabled(true, true);
  if (IsGDPRConsentConfirmed()) isAllowedToPreloadAds_ = true;
  RunFlags().launcherReady = true;
  AdPlacements::Instance()->StartPacing();
  DeviceServices::CreateHapticManager();
}

void VeyController::OnDestroy() {
  // Cleared only by the controller that set it; one that RegisterSingleton turned away never
  // reaches StartUp, so its end leaves the live controller's language store alone.
  if (languageStoreSet_) Mirel::LanguageChoice::ClearStore();
  languageStoreSet_ = false;
  launcherConnection_.Reset();
  remoteConfigConnection_.Reset();
}

fs::path VeyController::PersistentDataPath() {
  const std::string cached = engine::Preferences::GetString(PrefsPersistentDataPath);
  if (!cached.empty()) return cached;
  const fs::path folder = engine::Storage::PersistentFolder();
  // An empty folder is not cached, so the next call asks Storage again.
  if (folder.empty()) return folder;  // nowhere to save: Storage has said why
  engine::Preferences::SetString(PrefsPersistentDataPath, folder.string());
  engine::Preferences::Save();
  return folder;
}

fs::path VeyController::SaveFilePath() const {
  const fs::path folder = PersistentDataPath();
  // Joining an empty folder with "save.dat" would give a relative path in the working directory;
  // the empty path instead tells SaveProgress not to write.
  return folder.empty() ? folder : folder / securePrefsFilename;
}

void VeyController::LoadSaveFile() {
  // Only noted here; StartUp raises onSaveProblem later from this flag.
  if (!SaveFile(SaveFilePath()).ReadIntoStore()) keptUnreadableSaveAside_ = true;
}

// ------------------------------------------------------------- properties

bool VeyController::IsMuted() const { return StoredSettings::Flag(PrefsMuteMusic); }
bool VeyController::IsSFXMuted() const { return StoredSettings::Flag(PrefsMuteSFX); }
bool VeyController::IsVibrationEnabled() const { return StoredSettings::Flag(PrefsVibration); }
bool VeyController::AnalyticsConsent() const { return StoredSettings::Flag(PrefsGDPRAnalytics); }
bool VeyController::AdsConsent() const { return StoredSettings::Flag(PrefsGDPRAds); }
bool VeyController::IsGDPRConsentConfirmed() const { return StoredSettings::Flag(PrefsGDPRConsentConfirmed); }

std::string VeyController::SegmentClass() { return StoredSettings::SegmentClass(); }

// ------------------------------------------------------------- settings

void VeyController::ToggleMuteMusic() { StoredSettings::ToggleMuteMusic(); }
void VeyController::ToggleMuteSFX() { StoredSettings::ToggleMuteSFX(); }
void VeyController::ToggleVibration() { StoredSettings::ToggleVibration(); }

// ------------------------------------------------------------- input blocker

Mirel::Touchable* VeyController::InputBlocker() {
  if (!inputBlockerLookedUp_) {
    // Set before the search and whatever it finds, so a missing blocker is not searched for on
    // each call, and one added later is not noticed.
    inputBlockerLookedUp_ = true;
    inputBlocker_ = GameObject().GetComponentInChildren<Mirel::Touchable>(true);
  }
  return inputBlocker_.Get();
}

void VeyController::EnableInput() {
  if (Mirel::Touchable* b = InputBlocker()) b->GameObject().SetActive(false);
}

void VeyController::DisableInput() {
  // Calls are not counted: one EnableInput undoes several DisableInput calls.
  if (Mirel::Touchable* b = InputBlocker()) b->GameObject().SetActive(true);
}

bool VeyController::IsInputEnabled() {
  Mirel::Touchable* b = InputBlocker();
  return !b || !b->GameObject().ActiveSelf();
}

// ------------------------------------------------------------- verbose log

bool VeyController::IsVerboseLogOn() { return HasInstance() && Instance()->verboseLog; }

void VeyController::VerboseLog(std::string_view message) {
  // Callers build the message before this test, so its cost is paid even with the log off.
  if (IsVerboseLogOn()) engine::Log::Info(message);
}

// ------------------------------------------------------------- consent and launcher

void VeyController::AddLauncher(std::shared_ptr<ILauncher> launcher) {
  if (!launcher) return;
  // Modules are compared by pointer. One added after start-up waits for the next SetConsentEnabled
  // to be launched.
  for (const auto& l : launchers_)
    if (l == launcher) return;
  launchers_.push_back(std::move(launcher));
}

void VeyController::SetConsentEnabled(bool analytics, bool ads) {
  // Stored before the launch, since OnLauncherProgress reads the consents back from the store.
  if (SecurePrefs::IsInitialized()) {
    SecurePrefs::SetBool(PrefsGDPRAnalytics, analytics);
    SecurePrefs::SetBool(PrefsGDPRAds, ads);
  }
  if (launchers_.empty())
    EzLauncher::onProgress.Invoke(1.0f);
  else
    EzLauncher::Launch(launchers_);
  UpdateSDKConsentSettings(analytics, ads);
}

void VeyController::UpdateSDKConsentSettings(bool analytics, bool ads) {
  VerboseLog(std::string("UpdateSDKConsentSettings: Analytics = ") + TrueFalse(analytics) + ", Ads = " +
             TrueFalse(ads));
}

void VeyController::ConfirmGDPRConsent(bool analytics, bool ads) {
  // Read before SetConsentEnabled overwrites it. Analytics going from false to true forces a new
  // session; true to true does not.
  const bool before = AnalyticsConsent();
  if (SecurePrefs::IsInitialized()) SecurePrefs::SetBool(PrefsGDPRConsentConfirmed, true);
  SetConsentEnabled(analytics, ads);
  if (!before && AnalyticsConsent()) CreateSession(true);
  SaveProgress();
}

void VeyController::OnLauncherProgress(float progress) {
  // Partial progress such as 0.5 is ignored. Completion can come more than once in a run, so
  // onSDKInitialized listeners must bear repeats.
  if (progress != 1.0f) return;
  VerboseLog("EzLauncher.onProgress completed (can be called twice after GDPR accepted");
  if (AnalyticsConsent()) Tracker::Instance()->FlushLogQueue();
  UpdateSDKConsentSettings(AnalyticsConsent(), AdsConsent());
  onSDKInitialized.Invoke();
}

void VeyController::OnRemoteVarsUpdated() {
  // Each variable's current value is handed over as the fallback, and listeners are told only
  // after the load.
  RemoteVars::Load([](const std::string& id, const std::string& current) {
    return engine::RemoteConfig::GetString(id, current);
  });
  onRemoteVarsUpdated.Invoke();
  VerboseLog("onRemoteVarsUpdated");
}

// ------------------------------------------------------------- pause, resume, saving

void VeyController::OnApplicationPause(bool paused) {
  if (!paused) {
    // The ad mark serves one resume: the exchange passes it on and clears it, so the next pause
    // counts as an ordinary one unless the mark is set again.
    sessions_.Resumed(std::exchange(isWatchingAd, false));
    return;
  }
  if (!SecurePrefs::IsInitialized()) return;
  // Comes before SaveProgress, so anything the session count stores is part of this save.
  if (!isWatchingAd) sessions_.Paused();
  SaveProgress();
}

void VeyController::LateUpdate() {
  // With a save at 10.0 s and a change at 10.2 s, the write comes in the first frame from 10.5 s
  // on. The initial time of -1e9 lets the first change be saved without waiting.
  if (unsavedChanges_ && engine::Time::UnscaledTime() - lastSaveTime_ >= MinSecondsBetweenSaves) SaveProgress();
}

void VeyController::SaveProgress() {
  if (!isSecurePrefsLoaded_) return;
  // What the listeners write goes into this save, not into a next one.
  saving_ = true;
  try {
    onBeforeSaveProgress.Invoke();
  } catch (...) {
    // Left set, the flag would make the change listener ignore every later change.
    saving_ = false;
    throw;
  }
  saving_ = false;
  const auto bytes = SecurePrefs::Serialize();
  // Without bytes the time and unsavedChanges_ stay as they were, so the change is still pending.
  if (!bytes) return;
  // Taken before the write, so a failing disk is not tried again every frame.
  lastSaveTime_ = engine::Time::UnscaledTime();
  unsavedChanges_ = false;
  const SaveFile file(SaveFilePath());
  if (file.Path().empty()) return;  // no folder: the run goes on without saving
  std::string error;
  if (file.Write(*bytes, error)) {
    lastSaveFailed_ = false;
    return;
  }
  engine::Log::Error("Error while saving data: " + error);
  // Tried again at the next change or pause; the player hears of it once.
  if (!lastSaveFailed_) {
    // For the results good, failed, failed, good, failed, the event is raised at the first and
    // third failures.
    lastSaveFailed_ = true;
    onSaveProblem.Invoke(SaveProblem::NotSaved);
  }
}

}  // namespace Vey
