#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/SceneSingleton.h"

namespace engine {
class Image;
class Object;
class UiRect;
class Sequence;
}  // namespace engine

namespace Ombrel {

// The game scene's screen overlay: while the level is on alert it pulses the
// top and bottom images in a loop. It also holds the container of spawned
// objects placed on it, which it gives back to the spawner when disabled.
class Overlay : public Mirel::SceneSingleton<Overlay> {
 public:
  // One loop of the pulse in seconds, and the fade-out after the alert.
  static constexpr float kPulseLoop = 0.75f;
  static constexpr float kStopFade = 0.5f;

  // The alert pulse; made by the first ShowAlert.
  engine::Ref<engine::Sequence> sequence;
  engine::Ref<engine::UiRect> spawnedObjectsContainer;
  engine::Ref<engine::Image> imageTopOverlay;
  engine::Ref<engine::Image> imageBotOverlay;

  // Starts the pulse, or restarts it from its beginning when it runs. Once
  // the alert has been stopped it does nothing: the overlay stays hidden for
  // the rest of the scene.
  void ShowAlert();
  // Ends the pulse: both images fade out and are then deactivated. Nothing
  // happens before the first ShowAlert, nor a second time.
  void StopAlert();
  // Parents `spawnedObject` under the container at world `position`; it is
  // given back to the spawner when the overlay is disabled.
  void AddSpawnedObject(engine::Object* spawnedObject, const engine::Vec3& position);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Ref<engine::Object>> snapshot_;
  bool stopped_ = false;
};

}  // namespace Ombrel
