#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace Vey::UI {
class ButtonEx;
class SettingsPanel;
}  // namespace Vey::UI

namespace Ombrel {

class LevelList;

// The pause panel on the game screen, shown exactly while the game is
// paused (GamePause): a dimmed screen that takes every touch, with a box
// titled "Paused" and three buttons: resume, the level list and the
// settings panel (those take its place; closing them comes back to it). The
// pause key (Escape, or a phone's back button) first closes the level list
// or the settings panel when one is open, else pauses or resumes. Pausing
// closes them too, so the time scales they hold are put back before the
// game's time stops. The box fits the screen however the window stands.
class PausePanel : public engine::Component {
 public:
  // --- template settings ---
  engine::Ref<engine::Object> panel;
  engine::Ref<Vey::UI::ButtonEx> resumeButton;
  engine::Ref<Vey::UI::ButtonEx> levelsButton;
  engine::Ref<Vey::UI::ButtonEx> settingsButton;

  static bool IsPauseKey(int keycode);
  bool IsShown() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Show(bool shown);
  void Resume();
  void OpenLevels();
  void OpenSettings();
  // Closes the level list or the settings panel; whether one was open.
  bool CloseOpenPanel();
  LevelList* Levels();
  Vey::UI::SettingsPanel* Settings();
  engine::Ref<LevelList> levels_;
  engine::Ref<Vey::UI::SettingsPanel> settings_;
};

}  // namespace Ombrel
