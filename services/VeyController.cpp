#include "services/VeyController.h"

#include <system_error>

#include "engine/app/RunFailure.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "framework/LanguageChoice.h"
#include "framework/Touchable.h"
#include "progression/SecurePrefs.h"
#include "services/AdPlacements.h"
#include "services/AppsFlyerExtension.h"
#include "services/Clock.h"
#include "services/DeviceServices.h"
#include "services/RemoteVars.h"
#include "services/Tracker.h"

namespace fs = std::filesystem;

namespace Vey {
namespace {
using Mirel::SecurePrefs;

// Reads a stored flag; false when the store is not open or the entry is no
// flag (with a warning: a setting must not stop the game).
bool StoredBool(std::string_view key) {
  if (!SecurePrefs::IsInitialized()) return false;
  try {
    return SecurePrefs::GetBool(key);
  } catch (const Mirel::SecurePrefsError& e) {
    engine::Log::Warning("The stored " + std::string(key) + " could not be read: " + e.what());
    return false;
  }
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// "20260101T120000Z" for the current time.
std::string CompactUtcStamp() {
  std::string iso = Clock::FormatUtc(Clock::UtcNowTicks()).substr(0, 19);
  std::string out;
  for (char c : iso)
    if (c != '-' && c != ':') out += c;
  return out + "Z";
}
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

void VeyController::StartUp() {
  isReady_ = true;
  engine::Time::SetTargetFrameRate(60);

  try {
    SecurePrefs::Init(securePrefsKey, securePrefsSerializeKey);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The secure store could not be opened: ") + e.what());
  }
  if (SecurePrefs::IsInitialized()) LoadSaveFile();
  isSecurePrefsLoaded_ = true;
  SecurePrefs::OnChanged().AddListener(*this, [this] {
    if (!saving_) unsavedChanges_ = true;
  });
  if (keptUnreadableSaveAside_) onSaveProblem.Invoke(SaveProblem::UnreadableKeptAside);
  SeedSettings();
  KeepLanguageChoiceInStore();
  onSecurePrefsInitialized.Invoke();

  if (!RemoteVars::Has("interstitialRepeat")) RemoteVars::Add<int32_t>("interstitialRepeat", interstitialRepeat);
  if (!RemoteVars::Has("interstitialDelay")) RemoteVars::Add<float>("interstitialDelay", interstitialDelay);
  if (!RemoteVars::Has("interstitialRewardedDelay"))
    RemoteVars::Add<float>("interstitialRewardedDelay", interstitialAfterRewardedDelay);

  EnableInput();
  if (SecurePrefs::IsInitialized()) Tracker::InitializeSession();
  Tracker::AddReadyValidation([] { return isEzLauncherReady_; });
  CreateSession(false);

  // Both events are process-wide: the connections take the listeners off
  // when this controller goes.
  launcherConnection_ = engine::Connection(EzLauncher::onProgress, *this, [this](float p) { OnLauncherProgress(p); });
  remoteConfigConnection_ =
      engine::Connection(engine::RemoteConfig::OnValuesArrived(), *this, [this] { OnRemoteVarsUpdated(); });

  SetConsentEnabled(true, true);
  if (IsGDPRConsentConfirmed()) isAllowedToPreloadAds_ = true;
  isEzLauncherReady_ = true;
  AdPlacements::Instance()->StartPacing();
  DeviceServices::CreateHapticManager();
}

void VeyController::OnDestroy() {
  if (languageStoreSet_) Mirel::LanguageChoice::ClearStore();
  languageStoreSet_ = false;
  launcherConnection_.Reset();
  remoteConfigConnection_.Reset();
}

void VeyController::ResetState() {
  isReady_ = false;
  isEzLauncherReady_ = false;
}

fs::path VeyController::PersistentDataPath() {
  const std::string cached = engine::Preferences::GetString(PrefsPersistentDataPath);
  if (!cached.empty()) return cached;
  const fs::path folder = engine::Storage::PersistentFolder();
  if (folder.empty()) return folder;  // nowhere to save: Storage has said why
  engine::Preferences::SetString(PrefsPersistentDataPath, folder.string());
  engine::Preferences::Save();
  return folder;
}

fs::path VeyController::SaveFilePath() const {
  const fs::path folder = PersistentDataPath();
  return folder.empty() ? folder : folder / securePrefsFilename;
}

void VeyController::LoadSaveFile() {
  const fs::path file = SaveFilePath();
  if (file.empty()) return;
  if (const int left = engine::Storage::RemoveLeftTemporaries(file))
    engine::Log::Info("Removed " + std::to_string(left) + " temporary save file(s) left by an interrupted save");
  if (!engine::Storage::Exists(file)) return;
  try {
    SecurePrefs::Deserialize(engine::Storage::ReadAllBytesOrThrow(file));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error parsing save file: ") + e.what());
    KeepUnreadableSaveAside(file);
    SecurePrefs::Clear();
  }
}

// The unreadable file goes under a new name beside the save (never over an
// earlier one), so the next save cannot overwrite what may still be rescued.
void VeyController::KeepUnreadableSaveAside(const fs::path& file) {
  const std::string base = file.string() + ".unreadable-" + CompactUtcStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  keptUnreadableSaveAside_ = true;
  if (ec) {
    engine::Log::Error("The unreadable save file could not be kept aside: " + ec.message());
    return;
  }
  engine::Log::Warning("The unreadable save file was kept as " + target.filename().string() +
                       "; the game starts with a fresh store");
}

void VeyController::SeedSettings() {
  if (!SecurePrefs::IsInitialized()) return;
  if (!SecurePrefs::HasKey(PrefsUserSegmentClass) && !segmentClasses.empty()) {
    const int index = engine::Random::Range(0, static_cast<int>(segmentClasses.size()));
    SecurePrefs::SetString(PrefsUserSegmentClass, segmentClasses[static_cast<size_t>(index)]);
  }
  VerboseLog("Segment Class: " + SegmentClass());

  if (!SecurePrefs::HasKey(PrefsMuteMusic)) {
    SecurePrefs::SetBool(PrefsMuteMusic, false);
    SecurePrefs::SetBool(PrefsMuteSFX, false);
    SecurePrefs::SetBool(PrefsVibration, true);
  }
  if (IsMuted()) Mirel::AudioManager::Instance()->MuteMusic();
  if (IsSFXMuted()) Mirel::AudioManager::Instance()->MuteSFX();
  if (forceGDPR) SecurePrefs::SetBool(PrefsGDPRApplicable, true);
}

void VeyController::KeepLanguageChoiceInStore() {
  if (!SecurePrefs::IsInitialized()) return;  // the plain preferences keep it meanwhile
  using Mirel::LanguageChoice;
  LanguageChoice::SetStore(
      [] {
        try {
          return SecurePrefs::IsInitialized() ? SecurePrefs::GetString(LanguageChoice::PrefsLanguage) : std::string();
        } catch (const Mirel::SecurePrefsError& e) {
          engine::Log::Warning(std::string("The stored language could not be read: ") + e.what());
          return std::string();
        }
      },
      [](const std::string& name) {
        if (SecurePrefs::IsInitialized()) SecurePrefs::SetString(LanguageChoice::PrefsLanguage, name);
      });
  languageStoreSet_ = true;
}

// ------------------------------------------------------------- properties

bool VeyController::IsMuted() const { return StoredBool(PrefsMuteMusic); }
bool VeyController::IsSFXMuted() const { return StoredBool(PrefsMuteSFX); }
bool VeyController::IsVibrationEnabled() const { return StoredBool(PrefsVibration); }
bool VeyController::AnalyticsConsent() const { return StoredBool(PrefsGDPRAnalytics); }
bool VeyController::AdsConsent() const { return StoredBool(PrefsGDPRAds); }
bool VeyController::IsGDPRConsentConfirmed() const { return StoredBool(PrefsGDPRConsentConfirmed); }

std::string VeyController::SegmentClass() {
  if (!SecurePrefs::IsInitialized()) return std::string();
  try {
    return SecurePrefs::GetString(PrefsUserSegmentClass);
  } catch (const Mirel::SecurePrefsError& e) {
    engine::Log::Warning(std::string("The stored segment class could not be read: ") + e.what());
    return std::string();
  }
}

// ------------------------------------------------------------- settings

void VeyController::ToggleMuteMusic() {
  SecurePrefs::SetBool(PrefsMuteMusic, !IsMuted());
  if (IsMuted())
    Mirel::AudioManager::Instance()->MuteMusic();
  else
    Mirel::AudioManager::Instance()->UnmuteMusic();
}

void VeyController::ToggleMuteSFX() {
  SecurePrefs::SetBool(PrefsMuteSFX, !IsSFXMuted());
  if (IsSFXMuted())
    Mirel::AudioManager::Instance()->MuteSFX();
  else
    Mirel::AudioManager::Instance()->UnmuteSFX();
}

void VeyController::ToggleVibration() { SecurePrefs::SetBool(PrefsVibration, !IsVibrationEnabled()); }

// ------------------------------------------------------------- input blocker

Mirel::Touchable* VeyController::InputBlocker() {
  if (!inputBlockerLookedUp_) {
    inputBlockerLookedUp_ = true;
    inputBlocker_ = GameObject().GetComponentInChildren<Mirel::Touchable>(true);
  }
  return inputBlocker_.Get();
}

void VeyController::EnableInput() {
  if (Mirel::Touchable* b = InputBlocker()) b->GameObject().SetActive(false);
}

void VeyController::DisableInput() {
  if (Mirel::Touchable* b = InputBlocker()) b->GameObject().SetActive(true);
}

bool VeyController::IsInputEnabled() {
  Mirel::Touchable* b = InputBlocker();
  return !b || !b->GameObject().ActiveSelf();
}

// ------------------------------------------------------------- verbose log

bool VeyController::IsVerboseLogOn() { return HasInstance() && Instance()->verboseLog; }

void VeyController::VerboseLog(std::string_view message) {
  if (IsVerboseLogOn()) engine::Log::Info(message);
}

// ------------------------------------------------------------- consent and launcher

void VeyController::AddLauncher(std::shared_ptr<ILauncher> launcher) {
  if (!launcher) return;
  for (const auto& l : launchers_)
    if (l == launcher) return;
  launchers_.push_back(std::move(launcher));
}

void VeyController::SetConsentEnabled(bool analytics, bool ads) {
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
  const bool before = AnalyticsConsent();
  if (SecurePrefs::IsInitialized()) SecurePrefs::SetBool(PrefsGDPRConsentConfirmed, true);
  SetConsentEnabled(analytics, ads);
  if (!before && AnalyticsConsent()) CreateSession(true);
  SaveProgress();
}

void VeyController::OnLauncherProgress(float progress) {
  if (progress != 1.0f) return;
  VerboseLog("EzLauncher.onProgress completed (can be called twice after GDPR accepted");
  if (AnalyticsConsent()) Tracker::Instance()->FlushLogQueue();
  UpdateSDKConsentSettings(AnalyticsConsent(), AdsConsent());
  onSDKInitialized.Invoke();
}

void VeyController::OnRemoteVarsUpdated() {
  RemoteVars::Load([](const std::string& id, const std::string& current) {
    return engine::RemoteConfig::GetString(id, current);
  });
  onRemoteVarsUpdated.Invoke();
  VerboseLog("onRemoteVarsUpdated");
}

// ------------------------------------------------------------- sessions

void VeyController::CreateSession(bool force) {
  if (!SecurePrefs::IsInitialized()) return;
  if (!force && currentSessionState_ == SessionState::Started) return;
  VerboseLog("Session started");
  currentSessionState_ = SessionState::Started;
  TrackSession();
  TrackRetention();
}

void VeyController::TrackSession() {
  if (!SecurePrefs::IsInitialized()) return;
  VerboseLog("TrackSession");
  switch (SecurePrefs::AddInt(PrefsUserSessionIndex, 1)) {
    case 1: AppsFlyerExtension::TrackSessions1(); break;
    case 10: AppsFlyerExtension::TrackSessions10(); break;
    case 25: AppsFlyerExtension::TrackSessions25(); break;
    case 50: AppsFlyerExtension::TrackSessions50(); break;
    case 100: AppsFlyerExtension::TrackSessions100(); break;
    default: break;
  }
}

void VeyController::TrackRetention() {
  if (!SecurePrefs::IsInitialized()) return;
  VerboseLog("TrackRetention");
  const int64_t t = Tracker::PlayTimeTotal();
  const int64_t day = t / Clock::TicksPerDay;
  if (day == SecurePrefs::GetLong(PrefsUserLaunchDay)) return;
  struct Milestone {
    int64_t day;
    void (*report)();
  };
  static constexpr Milestone kMilestones[] = {
      {1, AppsFlyerExtension::TrackRetained1Day},   {3, AppsFlyerExtension::TrackRetained3Day},
      {7, AppsFlyerExtension::TrackRetained7Day},   {14, AppsFlyerExtension::TrackRetained14Day},
      {21, AppsFlyerExtension::TrackRetained21Day}, {30, AppsFlyerExtension::TrackRetained30Day}};
  for (const Milestone& m : kMilestones)
    if (t >= m.day * Clock::TicksPerDay && t < (m.day + 1) * Clock::TicksPerDay) {
      m.report();
      break;
    }
  AppsFlyerExtension::TrackRetainedDay();
  SecurePrefs::SetLong(PrefsUserLaunchDay, day);
}

// ------------------------------------------------------------- pause, resume, saving

void VeyController::OnApplicationPause(bool paused) {
  if (!paused) {
    OnResume();
    return;
  }
  if (!SecurePrefs::IsInitialized()) return;
  if (!isWatchingAd) {
    if (currentSessionState_ == SessionState::Started) VerboseLog("Session paused");
    pausedTime_ = Clock::UtcNowTicks();
    Tracker::Instance()->UpdateUserProperties();
  }
  SaveProgress();
}

void VeyController::OnResume() {
  if (isWatchingAd) {
    isWatchingAd = false;
  } else {
    const int64_t active = Tracker::CurrentPlayTimeActive();
    const int64_t away = Clock::UtcNowTicks() - pausedTime_;
    if (active >= MinSessionTicks && away > LongPauseTicks) {
      currentSessionState_ = SessionState::Closed;
      VerboseLog("Session closed: " + std::to_string(active / Clock::TicksPerSecond) + "s");
    }
  }
  if (currentSessionState_ == SessionState::Started) {
    if (Tracker::CurrentPlayTimeActive() >= MinSessionTicks) VerboseLog("Session resumed");
  } else if (currentSessionState_ == SessionState::Closed) {
    Tracker::ForceResetInstantiateTime();
    CreateSession(false);
  }
  TrackRetention();
}

void VeyController::LateUpdate() {
  if (unsavedChanges_ && engine::Time::UnscaledTime() - lastSaveTime_ >= MinSecondsBetweenSaves) SaveProgress();
}

void VeyController::SaveProgress() {
  if (!isSecurePrefsLoaded_) return;
  // What the listeners write goes into this save, not into a next one.
  saving_ = true;
  try {
    onBeforeSaveProgress.Invoke();
  } catch (...) {
    saving_ = false;
    throw;
  }
  saving_ = false;
  const auto bytes = SecurePrefs::Serialize();
  if (!bytes) return;
  lastSaveTime_ = engine::Time::UnscaledTime();
  unsavedChanges_ = false;
  const fs::path file = SaveFilePath();
  if (file.empty()) return;  // no folder: the run goes on without saving
  std::string error;
  if (engine::Storage::WriteAllBytes(file, bytes->data(), bytes->size(), &error)) {
    lastSaveFailed_ = false;
    return;
  }
  engine::Log::Error("Error while saving data: " + error);
  // Tried again at the next change or pause; the player hears of it once.
  if (!lastSaveFailed_) {
    lastSaveFailed_ = true;
    onSaveProblem.Invoke(SaveProblem::NotSaved);
  }
}

}  // namespace Vey
