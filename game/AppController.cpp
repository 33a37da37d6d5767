/*
 * Passes the configuration to the outside services and brings the game scene up once the
 * preference store is open. LoadGame raises loadPending_ and the scene-loaded listener lowers it,
 * so repeated requests in between collapse into one.
 */
#include "game/AppController.h"

#include "actors/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/AppConfig.h"
#include "game/AttributionSdk.h"
#include "game/GameController.h"
#include "game/SocialSdk.h"
#include "progression/Chapter.h"

namespace Ombrel {

void AppController::Awake() {
  if (!RegisterSingleton()) return;
  GetRuntime().sceneLoaded.AddListener(*this, [this](const std::string& name) {
    if (name == Global::SceneGame) loadPending_ = false;
  });
}

void AppController::Start() {
  // The tweening system needs no set-up of its own: it starts with its
  // defaults on first use.
  const AppConfig config = AppConfig::LoadDefault();
  AttributionSdk::SetDeveloperKey(config.attributionDevKey);
  // Must come before Init, which reads the stored app id and refuses to start while it is empty.
  AttributionSdk::SetAppId(config.storeIdentifier);
  AttributionSdk::Init(config.attributionDevKey, AttributionCallbackObject);
  engine::Log::Info("AppsFlyer! " + config.storeIdentifier);
  SocialSdk::Configure(config.socialAppId);
}

void AppController::OnSecurePrefsInitialized() {
  GameController::SetGameInfo("main", 1);
  LoadGame();
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
  } else {
    SocialSdk::Init([] {
      // Asked again here because the callback running does not by itself mean that initialisation
      // succeeded.
      if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
      else
        engine::Log::Info("Failed to Initialize the Facebook SDK");
    });
    engine::Log::Info("Facebook!");
  }
}

void AppController::LoadGame() {
  if (loadPending_) return;
  engine::Runtime& rt = GetRuntime();
  if (rt.IsSceneLoaded(Global::SceneGame)) rt.UnloadSceneAsync(Global::SceneGame);
  // The flag goes up only if the load was accepted, so a refused request can be repeated.
  if (rt.LoadSceneAdditive(Global::SceneGame)) loadPending_ = true;
}

}  // namespace Ombrel
