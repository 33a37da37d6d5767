#include "game/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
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

// The game camera: pitched down by the game's camera rotation, looking at
// the level's origin from above and behind. The camera rig takes it over.
void AddGameCamera(engine::Runtime& rt) {
  engine::Object* obj = rt.CreateObject("Main Camera");
  auto* camera = obj->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 9.0f;
  const engine::Quat rotation = engine::math::Euler(Global::CameraRotation);
  constexpr float kDistance = 30.0f;
  obj->GetTransform().SetPositionAndRotation(-(rotation * engine::Vec3(0, 0, 1)) * kDistance, rotation);
}

void BuildGame(engine::Scene&) {
  engine::Runtime& rt = engine::Runtime::Current();
  AddGameCamera(rt);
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
