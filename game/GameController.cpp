#include "game/GameController.h"

#include <stdexcept>
#include <utility>

#include "alarm/Alarm.h"
#include "engine/app/RunFailure.h"
#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "game/AppController.h"
#include "presentation/Overlay.h"
#include "progression/Chapter.h"
#include "stage/Flow.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"

namespace Ombrel {

const engine::PerRuntime<GameController::Selection>& GameController::Selections() {
  static const engine::PerRuntime<Selection> selections;
  return selections;
}

GameController::Selection& GameController::CurrentSelection() { return Selections().Get(); }

int64_t GameController::PendingStartLevel() {
  return engine::Runtime::HasCurrent() ? CurrentSelection().startLevel : 0;
}

const GameController::Selection& GameController::Selected() {
  static const Selection kNone;
  const Selection* s = Selections().Find();
  return s ? *s : kNone;
}

void GameController::SetGameInfo(std::string type, int64_t level) {
  Selection& s = CurrentSelection();
  s.type = std::move(type);
  s.level = level;
}

void GameController::SetShownAs(std::string shownAs) { CurrentSelection().shownAs = std::move(shownAs); }

void GameController::AskForStartLevel(int64_t level) { CurrentSelection().startLevel = level > 0 ? level : 0; }

int64_t GameController::TakeStartLevel() {
  Selection& s = CurrentSelection();
  return std::exchange(s.startLevel, 0);
}

void GameController::Awake() {
  if (!RegisterSceneSingleton()) return;
  GetRuntime().SetActiveScene(GameObject().GetScene());
}

void GameController::Start() {
  currentLevelType_ = SelectedLevelType();
  currentLevel_ = SelectedLevel();
  LevelAlarm();  // there before any item of the level asks for it
  // A failed level reloads itself.
  if (Plexa::Stage* st = stage.Get()) {
    st->OnFailed.AddListener(*this, [this] { LevelEditor_OnFailed(); });
  }
  // A level that cannot be built ends the start here: whatever was spawned
  // stays, the stage does not become ready, and the run is reported failed
  // (a headless run then ends with a failure status, a window shows why).
  try {
    BuildLevel();
  } catch (const std::exception& e) {
    GetRuntime().GetSystem<engine::RunFailure>().Report("Level " + currentLevelType_ + " " +
                                                        std::to_string(currentLevel_) + " could not be built: " +
                                                        e.what());
  }
}

void GameController::BuildLevel() {
  Plexa::Stage* st = stage.Get();
  if (!st) throw std::runtime_error("the game scene has no stage");
  st->Initialize(LoadFlow(currentLevelType_));

  AppController* app = AppController::HasInstance() ? AppController::Instance() : nullptr;
  const Vey::Chapter* chapter = app ? app->mainChapter.get() : nullptr;
  if (!chapter) throw std::runtime_error("there is no main chapter");
  const std::vector<uint8_t> bytes = chapter->GetLevel(currentLevel_);
  try {
    st->Deserialize(bytes, Plexa::ItemInstantiator::Func());
  } catch (const std::exception& e) {
    throw std::runtime_error("'" + chapter->LevelFilePath(currentLevel_).string() + "', " + e.what());
  }
  st->Ready();
  engine::Log::Info("Level " + currentLevelType_ + " " + std::to_string(currentLevel_) + " is ready");
}

Alarm& GameController::LevelAlarm() {
  if (Alarm* alarm = alarm_.Get()) return *alarm;
  Plexa::Stage* st = stage.Get();
  Alarm& alarm = Alarm::On(st ? st->GameObject() : GameObject());
  alarm_ = &alarm;
  alarm.onRaised.AddListener(*this, [this] {
    Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
    audio->Play(alertClip);
    audio->PlayMusic(battleMusicClip);
    if (Overlay* overlay = Overlay::Instance()) overlay->ShowAlert();
  });
  alarm.onEnded.AddListener(*this, [] {
    if (Overlay* overlay = Overlay::Instance()) overlay->StopAlert();
    Mirel::AudioManager::Instance()->StopMusic();
  });
  return alarm;
}

void GameController::StartAlert() { LevelAlarm().Raise(); }

void GameController::StopAlert() { LevelAlarm().End(); }

bool GameController::IsAlertExecuted() const {
  const Alarm* alarm = alarm_.Get();
  return alarm && alarm->IsRaised();
}

bool GameController::IsOnAlert() const {
  const Alarm* alarm = alarm_.Get();
  return alarm && alarm->IsInForce();
}

float GameController::AlertDelayCounter() const {
  const Alarm* alarm = alarm_.Get();
  return alarm ? alarm->DelayCounter() : 0.0f;
}

void GameController::Update() {
  if (Alarm* alarm = alarm_.Get()) alarm->Advance(engine::Time::DeltaTime(), alertDelayDuration);
}

void GameController::Retry() {
  if (isRetrying_) return;
  isRetrying_ = true;
  if (Plexa::Stage* st = stage.Get())
    if (Plexa::Flow* flow = st->Flow()) flow->OnRetry();
  Mirel::AudioManager::Instance()->StopMusic();
  AppController::Instance()->LoadGame();
}

Plexa::Flow* GameController::LoadFlow(const std::string& levelType) {
  const std::string path = std::string(ResourcesFlowPath) + levelType;
  const engine::Template* t = engine::Resources::Load(path);
  if (!t) throw std::runtime_error("there is no flow template '" + path + "'");
  engine::Runtime& rt = GetRuntime();
  engine::Object* obj = rt.Instantiate(*t);
  if (engine::Scene* own = GameObject().GetScene(); own && obj->GetScene() != own) rt.MoveObjectToScene(obj, own);
  Plexa::Flow* flow = obj->GetComponent<Plexa::Flow>();
  if (!flow) {
    rt.DestroyImmediate(obj);
    throw std::runtime_error("the flow template '" + path + "' has no Flow component");
  }
  return flow;
}

}  // namespace Ombrel
