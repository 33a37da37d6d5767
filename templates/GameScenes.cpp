#include "templates/GameScenes.h"

#include "actors/Global.h"
#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/app/RunFailure.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Storage.h"
#include "framework/Localization.h"
#include "framework/LocalizationHost.h"
#include "framework/Spawner.h"
#include "game/AppController.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/GamePause.h"
#include "presentation/Backdrop.h"
#include "presentation/CameraExtension.h"
#include "presentation/SaveNotice.h"
#include "progression/Chapter.h"
#include "services/VeyController.h"
#include "stage/Stage.h"
#include "templates/InterfaceTemplates.h"
#include "templates/PauseTemplates.h"
#include "templates/PresentationTemplates.h"
#include "templates/SaveNoticeTemplate.h"
#include "templates/ServicesTemplates.h"

namespace Ombrel {
namespace {

void BuildStartup(engine::Scene&) {
  engine::Runtime& rt = engine::Runtime::Current();
  // The platform's remote configuration is up before the controller listens to it.
  InstallPlatformServices();
  // The services controller wakes first: it opens the store and raises the
  // store-initialised event, on which the application controller starts the game.
  const engine::Template* servicesTemplate = engine::Resources::Load(GameScenes::ServicesControllerPath);
  if (!servicesTemplate)
    throw std::logic_error(std::string("No template at ") + GameScenes::ServicesControllerPath);
  auto* services = rt.Instantiate(*servicesTemplate)->GetComponent<Vey::VeyController>();
  auto* app = rt.CreateObject("AppController")->AddComponent<AppController>();
  try {
    app->mainChapter = Vey::Chapter::LoadChain(engine::Storage::DataFolder() / GameScenes::ChapterAssetPath);
  } catch (const std::exception& e) {
    rt.GetSystem<engine::RunFailure>().Report(std::string("The level catalogue could not be read: ") + e.what());
  }
  // The interface texts, enabled for the whole run.
  auto* texts = rt.CreateObject("Localization")->AddComponent<Mirel::LocalizationHost>();
  texts->startLanguage = DevSwitches::language;
  try {
    texts->asset = Mirel::Localization::Load(engine::Storage::DataFolder() / Mirel::Localization::DefaultPath);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(e.what()) + "; texts show their ids");
  }
  services->onSecurePrefsInitialized.AddListener(*app, [app] { app->OnSecurePrefsInitialized(); });
  // What the player is told about the save file, over every level of the run.
  SaveNotice* notice = BuildSaveNotice();
  services->onSaveProblem.AddListener(*notice,
                                      [notice](Vey::VeyController::SaveProblem p) { notice->Show(p); });
}

// The game camera and the virtual camera that drives it: seen from behind
// and above at the game's pitch, following the player along the level; the
// framing extension keeps the visible width and the centre line.
void AddGameCamera(engine::Runtime& rt) {
  engine::Object* camObj = rt.CreateObject("Main Camera");
  auto* camera = camObj->AddComponent<engine::Camera>();
  camera->orthographic = true;
  const engine::Quat rotation = engine::math::Euler(Global::CameraRotation);
  constexpr float kDistance = 30.0f;
  const engine::Vec3 offset = -(rotation * engine::Vec3(0, 0, 1)) * kDistance;
  camObj->GetTransform().SetPositionAndRotation(offset, rotation);
  camObj->AddComponent<engine::CameraRig>();

  engine::Object* vcamObj = rt.CreateObject("Virtual Camera");
  vcamObj->GetTransform().SetPositionAndRotation(offset, rotation);
  auto* vcam = vcamObj->AddComponent<engine::VirtualCamera>();
  vcam->lens.orthographic = true;
  // Framed a little ahead of the player, who stands in the lower part of
  // the screen and sees more of the level before him.
  constexpr float kLookAhead = 3.0f;
  vcam->followOffset = offset + engine::Vec3(0, 0, kLookAhead);
  vcam->damping = engine::Vec3(0, 0, 0.6f);
  vcamObj->AddComponent<engine::RigNoise>();
  vcamObj->AddComponent<CameraExtension>();
}

// The ground outside the level's walls, far past any level in every
// direction, a little below the floor: the camera never looks past the
// level into nothing (a lying screen shows well beyond the level's sides).
// Once the level is up it leaves a hole under the stage's floor.
Backdrop* AddBackdrop(engine::Runtime& rt) {
  engine::Object* o = rt.CreateObject("Backdrop");
  o->GetTransform().SetPosition(engine::Vec3(0, -0.05f, 0));
  o->AddComponent<engine::MeshFilter>();
  auto material = engine::Material::Create(engine::Color(1, 1, 1, 1), GameTextures::Backdrop());
  material->name = "backdrop";
  o->AddComponent<engine::MeshRenderer>()->material = std::move(material);
  return o->AddComponent<Backdrop>();
}

void BuildGame(engine::Scene&) {
  engine::Runtime& rt = engine::Runtime::Current();
  AddGameCamera(rt);
  Backdrop* backdrop = AddBackdrop(rt);
  auto* spawner = rt.CreateObject("Spawner")->AddComponent<Mirel::Spawner>();
  spawner->spawnInfo = GamePoolSpawnInfo();
  BuildGameOverlay(nullptr);
  BuildGameTexts(DevSwitches::showTexts);
  BuildSettingsPanel(nullptr);
  BuildLevelList(nullptr);
  BuildPausePanel(nullptr);
  auto* controller = rt.CreateObject("GameController")->AddComponent<GameController>();
  controller->alertClip = SoundRecipes::Get("alarm");
  controller->battleMusicClip = SoundRecipes::Get("battle_music");
  controller->GameObject().AddComponent<DevSwitches>();
  controller->GameObject().AddComponent<GamePause>();
  controller->stage = rt.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  backdrop->stage = controller->stage;
}

}  // namespace

namespace {
// A scene that cannot be built ends the run as failed (a headless run exits
// non-zero, a window shows why) instead of leaving it without a game.
template <void (*Build)(engine::Scene&)>
void BuildOrFail(engine::Scene& scene) {
  try {
    Build(scene);
  } catch (const std::exception& e) {
    engine::Runtime::Current().GetSystem<engine::RunFailure>().Report("The scene '" + scene.Name() +
                                                                       "' could not be built: " + e.what());
    throw;
  }
}
}  // namespace

void GameScenes::Register(engine::Runtime& rt) {
  rt.RegisterScene(Startup, BuildOrFail<BuildStartup>);
  rt.RegisterScene(Global::SceneGame, BuildOrFail<BuildGame>);
}

}  // namespace Ombrel
