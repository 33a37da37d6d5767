#pragma once
#include "engine/camera/RigExtension.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/camera/RigNoise.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Ombrel {

// Frames every level the same way from the game's virtual camera: the
// visible world width is `worldSize` units on a portrait screen (at least
// `worldSize` both ways on any other shape, see ScreenLayout), the pitch is
// the game's camera pitch, and the camera stays on the level's centre line
// (x = 0), following the player only along the level. What the rig frames is
// centred in the play area, below the interface's top bar. It also shakes
// the camera through the rig's noise stage. It follows the actor the world
// marks as the player and shakes when the world asks (Actors::WorldCues).
class CameraExtension : public engine::RigExtension {
 public:
  // The extension of the current game scene (the latest one created; none
  // once that one is destroyed).
  static CameraExtension* Instance();

  float worldSize = 10;  // world units seen across an upright screen; must be above 0
  engine::Ref<engine::RigNoise> noise;
  engine::RoutineHandle shakeRoutine;

  // 1 / sin(pitch) of this object's orientation: the stretch that flat sprites
  // on the ground need to look undistorted under the tilted camera.
  float SpriteProjectionScale() const;
  void FollowAndLookAt(engine::Transform* target);
  void Shake(float frequency, float amplitude, float duration);

  void Awake() override;
  void PostPipelineStageCallback(engine::VirtualCamera& vcam, engine::RigStage stage, engine::CameraState& state,
                                 float deltaTime) override;

 private:
  engine::Routine ShakeRoutine(float frequency, float amplitude, float duration);
};

}  // namespace Ombrel
