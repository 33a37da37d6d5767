#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "framework/Singleton.h"

namespace Vey {
class Chapter;
}

namespace Ombrel {

// The application-wide controller, alive for the whole run in the start-up
// scene: starts the outside services, starts the game once the preference
// store is open, and (re)loads the game scene.
class AppController : public Mirel::Singleton<AppController> {
 public:
  static constexpr std::string_view TypeName = "Ombrel.AppController";
  static constexpr std::string_view AttributionCallbackObject = "AppsFlyerTrackerCallbacks";

  // The first chapter of the level catalogue; set in the start-up scene.
  std::shared_ptr<Vey::Chapter> mainChapter;

  // Bound to the services controller's store-initialised event: selects
  // level 1 of "main", loads the game scene, reports the app's activation.
  void OnSecurePrefsInitialized();
  // Unloads the game scene if it is loaded, then loads it additively next to
  // the start-up scene. While a load asked for earlier has not happened yet,
  // a second call does nothing, so there is never more than one game scene.
  void LoadGame();
  bool IsGameLoadPending() const { return loadPending_; }

  void Awake() override;
  void Start() override;

 private:
  bool loadPending_ = false;
};

}  // namespace Ombrel
