#include "presentation/CameraExtension.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/Global.h"
#include "actors/WorldCues.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/PerRuntime.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel {

namespace {
// The live extension of each Runtime.
const engine::PerRuntime<engine::Ref<CameraExtension>> g_instance;
}  // namespace

CameraExtension* CameraExtension::Instance() {
  const engine::Ref<CameraExtension>* r = g_instance.Find();
  return r ? r->Get() : nullptr;
}

void CameraExtension::Awake() {
  engine::RigExtension::Awake();
  g_instance.In(GetRuntime()) = this;
  // The world's cues move the camera of the current game scene only.
  Actors::WorldCues& cues = GetRuntime().GetSystem<Actors::WorldCues>();
  cues.onPlayerMarked.AddListener(*this, [this](Items::Actor& player) {
    if (Instance() == this) FollowAndLookAt(&player.GetTransform());
  });
  cues.onShake.AddListener(*this, [this](float frequency, float amplitude, float seconds) {
    if (Instance() == this) Shake(frequency, amplitude, seconds);
  });
  // The virtual camera's object takes the game pitch at once (the rig sets it
  // every frame), so the projection scale is right before the first frame.
  engine::Transform& t = GetTransform();
  engine::Vec3 euler = engine::math::EulerAngles(t.Rotation());
  euler.x = Global::CameraRotation.x;
  t.SetRotation(engine::math::Euler(euler));
}

float CameraExtension::SpriteProjectionScale() const {
  const float pitch = engine::math::EulerAngles(GetTransform().Rotation()).x;
  // A pitch of 30 degrees gives 2 and 90 degrees gives 1; the scale grows without bound as the
  // pitch nears 0.
  return 1.0f / std::sin(pitch * engine::math::Deg2Rad);
}

void CameraExtension::FollowAndLookAt(engine::Transform* target) {
  if (engine::VirtualCamera* v = Vcam()) {
    v->SetFollow(target);
    v->SetLookAt(target);
  }
}

void CameraExtension::PostPipelineStageCallback(engine::VirtualCamera&, engine::RigStage stage,
                                                engine::CameraState& state, float) {
  if (stage != engine::RigStage::Finalize || !Enabled()) return;
  // worldSize units across a portrait screen, at least that much both ways
  // on any other shape.
  const ScreenLayout::Frame frame = ScreenLayout::Current();
  if (frame.unitsPerPixel > 0) state.lens.orthographicSize = frame.screen.height * frame.unitsPerPixel * 0.5f;
  engine::Vec3 euler = engine::math::EulerAngles(state.rawOrientation);
  euler.x = Global::CameraRotation.x;
  state.rawOrientation = engine::math::Euler(euler);
  state.rawPosition.x = 0;
  // What the rig frames at the screen's middle is shown at the middle of the
  // play area instead, clear of the top bar and the banner: a correction on
  // top of the raw pose, so the rig's damping never sees it.
  const float shift = (frame.play.Center().y - frame.screen.Center().y) * frame.unitsPerPixel;
  engine::Vec3 lift = state.rawOrientation * engine::Vec3(0, -shift, 0);
  lift.x = 0;
  state.positionCorrection += lift;
}

void CameraExtension::Shake(float frequency, float amplitude, float duration) {
  // A shake still running must stop first, or its end would zero the gains in the middle of the
  // new one.
  if (shakeRoutine) {
    StopRoutine(shakeRoutine);
    shakeRoutine = {};
  }
  shakeRoutine = StartRoutine(ShakeRoutine(frequency, amplitude, duration));
}

engine::Routine CameraExtension::ShakeRoutine(float frequency, float amplitude, float duration) {
  if (!noise) noise = GetComponent<engine::RigNoise>();
  if (engine::RigNoise* n = noise.Get()) {
    n->amplitudeGain = amplitude;
    n->frequencyGain = frequency;
  }
  co_await engine::WaitSeconds(duration);
  // Fetched again, since the noise component may have gone during the wait.
  if (engine::RigNoise* n = noise.Get()) {
    n->amplitudeGain = 0;
    n->frequencyGain = 0;
  }
  shakeRoutine = {};
}

}  // namespace Ombrel
