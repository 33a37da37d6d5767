/*
 * Reads and changes the player's settings in the secure store and passes them on to the audio
 * manager and the language choice. Seed fills in what a new installation lacks, then applies the
 * stored mutes. The toggles read through Flag, which turns an unreadable value into false, so
 * flipping such a value stores true. KeepLanguageChoice hands over two callbacks that go on using
 * the store after it returns.
 */
#include "services/StoredSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/AudioManager.h"
#include "framework/LanguageChoice.h"
#include "progression/SecurePrefs.h"
#include "services/VeyController.h"

namespace Vey {
using Mirel::SecurePrefs;

bool StoredSettings::Flag(std::string_view key) {
  if (!SecurePrefs::IsInitialized()) return false;
  try {
    return SecurePrefs::GetBool(key);
  } catch (const Mirel::SecurePrefsError& e) {
    engine::Log::Warning("The stored " + std::string(key) + " could not be read: " + e.what());
    return false;
  }
}

std::string StoredSettings::SegmentClass() {
  if (!SecurePrefs::IsInitialized()) return std::string();
  try {
    return SecurePrefs::GetString(VeyController::PrefsUserSegmentClass);
  } catch (const Mirel::SecurePrefsError& e) {
    engine::Log::Warning(std::string("The stored segment class could not be read: ") + e.what());
    return std::string();
  }
}

void StoredSettings::Seed(const std::vector<std::string>& segmentClasses, bool forceGDPR) {
  if (!SecurePrefs::IsInitialized()) return;
  // A class already stored is kept, so an installation stays in its segment even when the list
  // passed in changes later.
  if (!SecurePrefs::HasKey(VeyController::PrefsUserSegmentClass) && !segmentClasses.empty()) {
    const int index = engine::Random::Range(0, static_cast<int>(segmentClasses.size()));
    SecurePrefs::SetString(VeyController::PrefsUserSegmentClass, segmentClasses[static_cast<size_t>(index)]);
  }
  VeyController::VerboseLog("Segment Class: " + SegmentClass());

  // The music key stands for all three settings: once it exists, none of the defaults is written
  // again and the player's choices survive.
  if (!SecurePrefs::HasKey(VeyController::PrefsMuteMusic)) {
    SecurePrefs::SetBool(VeyController::PrefsMuteMusic, false);
    SecurePrefs::SetBool(VeyController::PrefsMuteSFX, false);
    SecurePrefs::SetBool(VeyController::PrefsVibration, true);
  }
  // Only a true flag acts here; a false one leaves the audio manager as it is.
  if (Flag(VeyController::PrefsMuteMusic)) Mirel::AudioManager::Instance()->MuteMusic();
  if (Flag(VeyController::PrefsMuteSFX)) Mirel::AudioManager::Instance()->MuteSFX();
  // A false forceGDPR does not clear a flag stored earlier.
  if (forceGDPR) SecurePrefs::SetBool(VeyController::PrefsGDPRApplicable, true);
}

namespace {
// Flips a stored mute flag and has the audio manager follow it.
void ToggleMute(std::string_view key, void (Mirel::AudioManager::*mute)(), void (Mirel::AudioManager::*unmute)()) {
  // The new value is stored first and read back below, so the audio manager follows what the store
  // holds, not what was meant to be written.
  SecurePrefs::SetBool(key, !StoredSettings::Flag(key));
  Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
  (audio->*(StoredSettings::Flag(key) ? mute : unmute))();
}
}  // namespace

void StoredSettings::ToggleMuteMusic() {
  ToggleMute(VeyController::PrefsMuteMusic, &Mirel::AudioManager::MuteMusic, &Mirel::AudioManager::UnmuteMusic);
}

void StoredSettings::ToggleMuteSFX() {
  ToggleMute(VeyController::PrefsMuteSFX, &Mirel::AudioManager::MuteSFX, &Mirel::AudioManager::UnmuteSFX);
}

void StoredSettings::ToggleVibration() {
  SecurePrefs::SetBool(VeyController::PrefsVibration, !Flag(VeyController::PrefsVibration));
}

bool StoredSettings::KeepLanguageChoice() {
  if (!SecurePrefs::IsInitialized()) return false;  // the plain preferences keep it meanwhile
  using Mirel::LanguageChoice;
  // The callbacks capture nothing and check the store at each call, since it may no longer be open
  // when they run. A failed read gives an empty name and a warning, and a write without an open
  // store is dropped.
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
  return true;
}

}  // namespace Vey
