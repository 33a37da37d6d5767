#pragma once
#include <string_view>

namespace Vey::UI {

// The services layer's interface texts by id (the settings panel, the
// simulated banner), in plain English, in one place until they move into
// the localization asset.
struct SettingsText {
  std::string_view id;
  std::string_view english;
};

inline constexpr SettingsText kSettingsTexts[] = {
    {"settings_open", "Settings"},   {"settings_title", "Settings"}, {"settings_music", "Music"},
    {"settings_sfx", "Sound effects"}, {"settings_vibration", "Vibration"}, {"settings_on", "On"},
    {"settings_off", "Off"},         {"settings_close", "Close"},    {"banner_simulated", "Banner ad (simulated)"},
};

// The text of an id; the id itself when it has none.
constexpr std::string_view SettingsTextOf(std::string_view id) {
  for (const SettingsText& t : kSettingsTexts)
    if (t.id == id) return t.english;
  return id;
}

}  // namespace Vey::UI
