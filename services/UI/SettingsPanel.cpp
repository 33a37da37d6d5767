/*
 * Binds the panel's buttons to the services controller and keeps the texts, the colours and the
 * game's time scale in step. Awake wires the listeners and hides the panel. A toggle goes to the
 * controller, and Refresh then reads the setting back, so the panel shows what was stored and not
 * what was asked for. Without a controller the three toggles change nothing and show as off.
 */
#include "services/UI/SettingsPanel.h"

#include "engine/core/Time.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"
#include "services/VeyController.h"

namespace Vey::UI {
namespace {
VeyController* Controller() { return VeyController::HasInstance() ? VeyController::Instance() : nullptr; }
}  // namespace

void SettingsPanel::Listen(ButtonEx* button, void (SettingsPanel::*action)()) {
  if (!button) return;
  button->onClick.AddListener(*this, [this, action] { (this->*action)(); });
}

void SettingsPanel::ToggleMusic() {
  if (VeyController* c = Controller()) c->ToggleMuteMusic();
  Refresh();
}

void SettingsPanel::ToggleSfx() {
  if (VeyController* c = Controller()) c->ToggleMuteSFX();
  Refresh();
}

void SettingsPanel::ToggleVibration() {
  if (VeyController* c = Controller()) c->ToggleVibration();
  Refresh();
}

void SettingsPanel::NextLanguage() { Mirel::LanguageChoice::ChooseNext(); }

void SettingsPanel::Awake() {
  Listen(openButton.Get(), &SettingsPanel::Open);
  Listen(closeButton.Get(), &SettingsPanel::Close);
  Listen(music.button.Get(), &SettingsPanel::ToggleMusic);
  Listen(sfx.button.Get(), &SettingsPanel::ToggleSfx);
  Listen(vibration.button.Get(), &SettingsPanel::ToggleVibration);
  Listen(language.button.Get(), &SettingsPanel::NextLanguage);
  // The name is a placeholder value: it follows every change of language.
  Mirel::Localization::onLanguageChanged.AddListener(*this, [this] { ShowLanguage(); });
  ShowLanguage();
  // Hidden directly, because Close returns at once while open_ is false.
  if (engine::Object* p = panel.Get()) p->SetActive(false);
}

void SettingsPanel::Start() {
  // Opening waits for Start, since Awake ends by hiding the panel.
  if (openAtStart) Open();
}

void SettingsPanel::OnDestroy() {
  // A panel destroyed while open never reaches Close, and the game would stay at time scale 0.
  if (open_) engine::Time::SetTimeScale(timeScaleBefore_);
}

bool SettingsPanel::IsOpen() const { return open_; }

void SettingsPanel::Open() {
  // A second Open would record the scale of 0 as the one to restore, and Close would then leave
  // the game standing still.
  if (open_) return;
  open_ = true;
  timeScaleBefore_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  Refresh();
  if (engine::Object* p = panel.Get()) p->SetActive(true);
  if (ButtonEx* b = openButton.Get()) b->GameObject().SetActive(false);
}

void SettingsPanel::Close() {
  if (!open_) return;
  open_ = false;
  engine::Time::SetTimeScale(timeScaleBefore_);
  if (engine::Object* p = panel.Get()) p->SetActive(false);
  if (ButtonEx* b = openButton.Get()) b->GameObject().SetActive(true);
}

void SettingsPanel::Show(Toggle& t, bool on) {
  if (Mirel::LocalizedText* s = t.state.Get()) {
    s->ID = on ? OnTextId : OffTextId;
    s->Refresh();
  }
  if (engine::Image* f = t.face.Get()) f->color = on ? onColor : offColor;
}

void SettingsPanel::ShowLanguage() {
  Mirel::LocalizedText* s = language.state.Get();
  if (!s || !Mirel::Localization::IsReady() || Mirel::Localization::Languages().empty()) return;
  s->ID = LanguageNameTextId;
  s->SetData("name", Mirel::Localization::GetCurrentLanguageName());
}

void SettingsPanel::Refresh() {
  VeyController* c = Controller();
  Show(music, c && !c->IsMuted());
  Show(sfx, c && !c->IsSFXMuted());
  Show(vibration, c && c->IsVibrationEnabled());
  ShowLanguage();
}

}  // namespace Vey::UI
