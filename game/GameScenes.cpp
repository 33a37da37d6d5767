#include "game/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "game/Global.h"
#include "game/SecurePrefsReadyPlaceholder.h"
#include "progression/Chapter.h"
#include "stage/Stage.h"

namespace Ombrel {
namespace {

void BuildStartup(engine::Scene&) {
  engine::Runtime& rt = engine::Runtime::Current();
  // Until the services controller exists, this placeholder raises the
  // store-initialised event in its place.
  auto* services = rt.CreateObject("SecurePrefsReadyPlaceholder")->AddComponent<SecurePrefsReadyPlaceholder>();
  auto* app = rt.CreateObject("AppController")->AddComponent<AppController>();
  try {
    app->mainChapter = Vey::Chapter::LoadChain(engine::Storage::DataFolder() / GameScenes::ChapterAssetPath);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
  engine::Ref<AppController> appRef(app);
  services->onSecurePrefsInitialized.AddListener([appRef] {
    if (AppController* a = appRef.Get()) a->OnSecurePrefsInitialized();
  });
}

void BuildGame(engine::Scene&) {
  engine::Runtime& rt = engine::Runtime::Current();
  auto* controller = rt.CreateObject("GameController")->AddComponent<GameController>();
  controller->stage = rt.CreateObject("Stage")->AddComponent<Plexa::Stage>();
}

}  // namespace

void GameScenes::Register() {
  if (!engine::Runtime::HasRegisteredScene(Startup)) engine::Runtime::RegisterScene(Startup, BuildStartup);
  if (!engine::Runtime::HasRegisteredScene(Global::SceneGame))
    engine::Runtime::RegisterScene(Global::SceneGame, BuildGame);
}

}  // namespace Ombrel
