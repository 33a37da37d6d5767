#include "game/GameController.h"

#include <stdexcept>

#include "engine/app/RunFailure.h"
#include "engine/core/Log.h"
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

void GameController::SetGameInfo(std::string type, int64_t level) {
  selectedLevelType_ = std::move(type);
  selectedLevel_ = level;
}

void GameController::Awake() {
  if (!RegisterSceneSingleton()) return;
  GetRuntime().SetActiveScene(GameObject().GetScene());
}

void GameController::Start() {
  currentLevelType_ = selectedLevelType_;
  currentLevel_ = selectedLevel_;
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

void GameController::StartAlert() {
  if (isAlertExecuted_) return;
  Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
  audio->Play(alertClip);
  audio->PlayMusic(battleMusicClip);
  if (Overlay* overlay = Overlay::Instance()) overlay->ShowAlert();
  isAlertExecuted_ = true;
  alertDelayCounter = 0;
}

void GameController::StopAlert() {
  if (Overlay* overlay = Overlay::Instance()) overlay->StopAlert();
  isOnAlert_ = false;
  if (isAlertExecuted_) alertStopped_ = true;
}

void GameController::Update() {
  if (!isAlertExecuted_ || isOnAlert_ || alertStopped_) return;
  alertDelayCounter += engine::Time::DeltaTime();
  // A sum of float frame lengths falls short of the delay by its rounding
  // (sixty frames of 1/60 s give 0.9999997 s): a ten-thousandth of the delay
  // is far more than that rounding and far less than any frame.
  if (alertDelayCounter >= alertDelayDuration * (1.0f - 1e-4f)) isOnAlert_ = true;
}

void GameController::Retry() {
  if (isRetrying_) return;
  isRetrying_ = true;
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
