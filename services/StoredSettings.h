#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vey {

// The user's settings and consent flags as the secure store keeps them
// (the keys are VeyController's Prefs* names). Reading a flag when the
// store is not open, or one that is no flag, gives false (the latter with a
// warning: a setting must not stop the game); setting one needs the store
// open.
class StoredSettings {
 public:
  static bool Flag(std::string_view key);
  // The stored segment class ("" when absent or the store is not open).
  static std::string SegmentClass();

  // At start-up, on an open store: a segment class drawn from `segmentClasses`
  // when none is stored (and there is one to draw); the defaults "mute" and
  // "mute_sfx" false and "vibration" true when "mute" is absent; the audio
  // manager muted as stored; "gdpr_applicable" when `forceGDPR`.
  static void Seed(const std::vector<std::string>& segmentClasses, bool forceGDPR);
  // Flips the stored flag and tells the audio manager.
  static void ToggleMuteMusic();
  static void ToggleMuteSFX();
  static void ToggleVibration();

  // Keeps the player's language choice in the store, while the store is
  // open; false (nothing done) when it is not.
  static bool KeepLanguageChoice();
};

}  // namespace Vey
