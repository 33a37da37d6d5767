#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/LocalizedText.h"
#include "services/UI/ButtonEx.h"

namespace Vey::UI {

// The player's settings: a button on the game screen opens a panel with
// three toggles (music, sound effects, vibration), the language and a close
// button. Each toggle flips the services controller's stored setting, which
// applies at once (the audio manager mutes or unmutes); the panel shows each
// setting's current state. The language row shows the current language's
// name; a click goes on to the next language as the player's choice, and
// every text of the game changes with it at once. While the panel is open
// the game's time stands still. All buttons are ButtonEx (click sound and
// tap); every text is a localized one.
class SettingsPanel : public engine::Component {
 public:
  struct Toggle {
    engine::Ref<ButtonEx> button;
    engine::Ref<engine::Image> face;
    engine::Ref<Mirel::LocalizedText> state;
  };
  // Ids of the texts the panel switches between.
  static constexpr const char* OnTextId = "settings_on";
  static constexpr const char* OffTextId = "settings_off";
  static constexpr const char* LanguageNameTextId = "settings_language_name";  // "{{name}}"

  // The development switch that opens the panel as it starts (--set settings=1).
  inline static bool openAtStart = false;

  // Set by the template.
  engine::Ref<ButtonEx> openButton;
  engine::Ref<ButtonEx> closeButton;
  engine::Ref<engine::Object> panel;
  Toggle music, sfx, vibration;
  Toggle language;  // its state shows the current language's name
  engine::Color onColor{0.27f, 0.68f, 0.38f, 1}, offColor{0.42f, 0.43f, 0.48f, 1};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // Shows each setting's stored state and the current language.
  void Refresh();
  void ToggleMusic();
  void ToggleSfx();
  void ToggleVibration();
  void NextLanguage();

 private:
  void Show(Toggle& t, bool on);
  void ShowLanguage();
  void Listen(ButtonEx* button, void (SettingsPanel::*action)());
  bool open_ = false;
  float timeScaleBefore_ = 1;
};

}  // namespace Vey::UI
