/*
 * Keeps the pause panel in step with GamePause, which holds the paused state. The buttons and the
 * pause key only ask for changes; the change event and LateUpdate then derive from that state
 * whether the panel is visible. The level list and the settings panel are looked up on demand and
 * take precedence over the panel while open.
 */
#include "game/PausePanel.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/GamePause.h"
#include "game/LevelList.h"
#include "services/UI/ButtonEx.h"
#include "services/UI/SettingsPanel.h"

namespace Ombrel {

bool PausePanel::IsPauseKey(int keycode) {
  return keycode == engine::Input::Key::Escape || keycode == engine::Input::Key::Back;
}

bool PausePanel::IsShown() const {
  const engine::Object* p = panel.Get();
  return p && p->ActiveSelf();
}

LevelList* PausePanel::Levels() {
  // Searched for again whenever the reference is empty, so a list that appears after this
  // component started is still found.
  if (!levels_) levels_ = GetRuntime().FindComponent<LevelList>(true);
  return levels_.Get();
}

Vey::UI::SettingsPanel* PausePanel::Settings() {
  if (!settings_) settings_ = GetRuntime().FindComponent<Vey::UI::SettingsPanel>(true);
  return settings_.Get();
}

void PausePanel::Start() {
  if (Vey::UI::ButtonEx* b = resumeButton.Get()) b->onClick.AddListener(*this, [this] { Resume(); });
  if (Vey::UI::ButtonEx* b = levelsButton.Get()) b->onClick.AddListener(*this, [this] { OpenLevels(); });
  if (Vey::UI::ButtonEx* b = settingsButton.Get()) b->onClick.AddListener(*this, [this] { OpenSettings(); });
  GamePause* pause = GamePause::Instance();
  if (pause)
    pause->onPauseChanged.AddListener(*this, [this](bool paused) {
      // Done only on pausing, and before the panel shows, so neither of the other two panels stays
      // open over a fresh pause.
      if (paused) CloseOpenPanel();
      Show(paused);
    });
  // The listener hears only of later changes; this applies the state the game is already in at
  // start.
  Show(pause && pause->IsPaused());
}

void PausePanel::Update() {
  bool key = false;
  for (int k : engine::Input::KeysDown()) key |= IsPauseKey(k);
  // A press that closes a panel is used up by it: with the settings open during a pause, the first
  // press closes them and the second resumes. The order of the test matters too, as nothing may be
  // closed without a key.
  if (!key || CloseOpenPanel()) return;
  GamePause* pause = GamePause::Instance();
  if (!pause) return;
  if (pause->IsPaused())
    pause->Resume();
  else
    pause->Pause();
}

void PausePanel::LateUpdate() {
  // Out of the way while the level list or the settings panel opened from
  // it is up; back when they close.
  const GamePause* pause = GamePause::Instance();
  const LevelList* l = Levels();
  const Vey::UI::SettingsPanel* s = Settings();
  Show(pause && pause->IsPaused() && !(l && l->IsOpen()) && !(s && s->IsOpen()));
}

void PausePanel::Show(bool shown) {
  if (engine::Object* p = panel.Get()) p->SetActive(shown);
}

void PausePanel::Resume() {
  CloseOpenPanel();
  if (GamePause* pause = GamePause::Instance()) pause->Resume();
}

void PausePanel::OpenLevels() {
  if (LevelList* l = Levels()) {
    l->Open();
    Show(false);
  }
}

void PausePanel::OpenSettings() {
  if (Vey::UI::SettingsPanel* s = Settings()) {
    s->Open();
    Show(false);
  }
}

bool PausePanel::CloseOpenPanel() {
  // At most one panel closes per call, the level list first.
  if (LevelList* l = Levels(); l && l->IsOpen()) {
    l->Close();
    return true;
  }
  if (Vey::UI::SettingsPanel* s = Settings(); s && s->IsOpen()) {
    s->Close();
    return true;
  }
  return false;
}

}  // namespace Ombrel
