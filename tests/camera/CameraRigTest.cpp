#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/Actor.h"
#include "actors/WorldCues.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/RigExtension.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "framework/SafeArea.h"
#include "presentation/CameraExtension.h"
#include "presentation/ScreenLayout.h"
#include "support/Harness.h"

using namespace engine;
using Ombrel::CameraExtension;

namespace {

// The game's set-up: a virtual camera with noise and the extension, and the
// real camera driven by the rig.
struct Rig {
  // Frames of 0.01 s let the shake tests place their checks a few hundredths of a second apart:
  // Seconds(0.07f) is about seven frames.
  testing_support::Harness h{0.01f};
  Object* target = nullptr;
  VirtualCamera* vcam = nullptr;
  RigNoise* noise = nullptr;
  CameraExtension* ext = nullptr;
  Camera* cam = nullptr;
  Rig() {
    Screen::Set(1080, 1920, 0);
    target = h.Rt().CreateObject("Player");
    Object* v = h.Rt().CreateObject("VirtualCamera");
    vcam = v->AddComponent<VirtualCamera>();
    // Looking at the target from this offset alone would pitch the camera by atan(14 / 11.7),
    // about 50.11 degrees. That is far enough from 50 for the pitch test to tell the extension's
    // fixed pitch from the plain aim.
    vcam->followOffset = Vec3(0, 14, -11.7f);
    noise = v->AddComponent<RigNoise>();
    ext = v->AddComponent<CameraExtension>();
    ext->FollowAndLookAt(&target->GetTransform());
    Object* c = h.Rt().CreateObject("Main Camera");
    cam = c->AddComponent<Camera>();
    c->AddComponent<CameraRig>();
  }
  // The screen size outlives the rig, so it is set to one known value here and a later test does
  // not inherit the size used last.
  ~Rig() { Screen::Set(540, 960, 0); }
};

// How far the camera is moved along its up direction so that what the rig
// frames shows in the middle of the play area, below the top bar.
Vec3 Lift(int w, int h, float worldSize = 10, float banner = 0) {
  const Ombrel::ScreenLayout::Frame f = Ombrel::ScreenLayout::For(w, h, worldSize, banner);
  const float up = (f.screen.Center().y - f.play.Center().y) * f.unitsPerPixel;
  return math::Euler(50, 0, 0) * Vec3(0, up, 0);
}

TEST(CameraExtension, OrthographicSizeShowsAtLeastWorldSizeBothWays) {
  struct Case {
    int w, h;
    float worldSize, size;
  } cases[] = {{1080, 1920, 10, 10.0f * 1920 / 1080 * 0.5f}, {1000, 1000, 10, 5}, {1920, 1080, 10, 7},
               {1280, 720, 10, 7}, {1024, 768, 10, 7}, {1100, 1000, 10, 5}, {540, 960, 6, 6.0f * 960 / 540 * 0.5f}};
  for (const Case& c : cases) {
    Rig r;
    Screen::Set(c.w, c.h, 0);
    r.ext->worldSize = c.worldSize;
    r.h.Frame();
    EXPECT_NEAR(r.cam->orthographicSize, c.size, 1e-4f) << c.w << "x" << c.h;
    // A portrait or square screen shows exactly worldSize across its shorter
    // side; a wide one 1.4 times that from top to bottom.
    const float across = 2 * r.cam->orthographicSize * c.w / c.h, tall = 2 * r.cam->orthographicSize;
    EXPECT_NEAR(std::min(across, tall), c.w > c.h && c.size == 7 ? 14.0f : c.worldSize, 1e-4f) << c.w << "x" << c.h;
  }
  Rig r;
  r.h.Frame();
  EXPECT_NEAR(r.cam->orthographicSize, 8.8888889f, 1e-4f);
}

TEST(CameraExtension, CameraStaysOnTheCentreLineAtTheGamePitch) {
  const Vec3 lift = Lift(1080, 1920);
  ASSERT_GT(lift.y, 0.5f);  // the top bar takes a real part of an upright screen
  for (float x : {-7.3f, 0.0f, 12.5f}) {
    Rig r;
    r.target->GetTransform().SetPosition(Vec3(x, 0, 4));
    r.h.Frame();
    const Vec3 p = r.cam->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 0) << x;
    EXPECT_NEAR(p.z, 4 - 11.7f + lift.z, 1e-4f);
    EXPECT_NEAR(p.y, 14 + lift.y, 1e-4f);
    const Vec3 e = math::EulerAngles(r.cam->GetTransform().Rotation());
    EXPECT_NEAR(e.x, 50, 1e-3f);
    // Yaw and roll from the aim are kept (looking straight along +z here
    // only when the target is on the centre line).
    if (x == 0) {
      EXPECT_NEAR(math::Angle(r.cam->GetTransform().Rotation(), math::Euler(50, 0, 0)), 0, 1e-2f);
    }
    EXPECT_NEAR(r.ext->SpriteProjectionScale(), 1.3054073f, 1e-4f);
  }
}

TEST(CameraExtension, FollowsThePlayerAlongTheLevel) {
  Rig r;
  r.h.Frame();
  r.target->GetTransform().SetPosition(Vec3(3, 0, 10));
  r.h.Frame();
  EXPECT_NEAR(r.cam->GetTransform().Position().z, 10 - 11.7f + Lift(1080, 1920).z, 1e-4f);
  EXPECT_FLOAT_EQ(r.cam->GetTransform().Position().x, 0);
}

TEST(CameraExtension, ADampedRigSettlesWithTheTargetInThePlayArea) {
  // The game's rig follows along the level with damping; the play area's
  // lift must not feed back into it and push the camera ever further ahead.
  Rig r;
  r.vcam->damping = Vec3(0, 0, 0.6f);
  r.vcam->followOffset = -(math::Euler(50, 0, 0) * Vec3(0, 0, 1)) * 20.0f;
  r.target->GetTransform().SetPosition(Vec3(0, 0, 6));
  r.h.Seconds(5);
  const Ombrel::ScreenLayout::Frame f = Ombrel::ScreenLayout::For(1080, 1920, 10);
  EXPECT_NEAR(r.cam->WorldToScreenPoint(Vec3(0, 0, 6)).y, f.play.Center().y, 1.0f);
}

TEST(CameraExtension, WhatTheRigFramesShowsInTheMiddleOfThePlayArea) {
  // The follow offset looks straight at the target, which the rig would put
  // at the screen's middle; it shows at the play area's middle instead:
  // below the top bar upright, above a banner's strip, and in the middle of
  // a lying screen, whose interface sits beside the level.
  struct Case {
    int w, h;
    float banner;
  } cases[] = {{1080, 1920, 0}, {540, 960, 0}, {540, 960, 75}, {1280, 720, 0}, {1280, 720, 60}, {1000, 1000, 0}};
  for (const Case& c : cases) {
    Rig r;
    Screen::Set(c.w, c.h, 0);
    Mirel::SafeArea::globalSafeAreaPadding = {0, c.banner, 0, -c.banner};
    r.vcam->followOffset = -(math::Euler(50, 0, 0) * Vec3(0, 0, 1)) * 20.0f;
    r.target->GetTransform().SetPosition(Vec3(0, 0, 6));
    r.h.Frame();
    Mirel::SafeArea::globalSafeAreaPadding = {};
    const Ombrel::ScreenLayout::Frame f = Ombrel::ScreenLayout::For(c.w, c.h, 10, c.banner);
    const Vec3 shown = r.cam->WorldToScreenPoint(Vec3(0, 0, 6));
    EXPECT_NEAR(shown.x, c.w * 0.5f, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(shown.y, f.play.Center().y, 0.5f) << c.w << "x" << c.h << " banner " << c.banner;
    EXPECT_EQ(f.wide, c.w == 1280) << c.w << "x" << c.h;
    EXPECT_NEAR(f.play.y, c.banner, 1e-3f);
  }
}

TEST(CameraExtension, DisabledExtensionLeavesTheStateAlone) {
  Rig r;
  // With the extension off, the plain pipeline shows through: x follows the target to 4 and the
  // size is the lens's own.
  r.ext->SetEnabled(false);
  r.target->GetTransform().SetPosition(Vec3(4, 0, 0));
  r.h.Frame();
  EXPECT_NEAR(r.cam->GetTransform().Position().x, 4, 1e-4f);
  EXPECT_NEAR(r.cam->orthographicSize, r.vcam->lens.orthographicSize, 1e-6f);
}

TEST(CameraExtension, OverlappingShakesLastUntilTheSecondEnds) {
  Rig r;
  r.h.Frame();
  EXPECT_EQ(r.noise->amplitudeGain, 0);
  EXPECT_EQ(r.noise->frequencyGain, 0);
  // The arguments are frequency, amplitude and duration, in that order, while the checks below
  // read the amplitude first.
  r.ext->Shake(6, 2, 0.2f);
  EXPECT_EQ(r.noise->amplitudeGain, 2);
  EXPECT_EQ(r.noise->frequencyGain, 6);
  r.h.Seconds(0.1f);
  r.ext->Shake(5, 1.5f, 0.2f);
  EXPECT_EQ(r.noise->amplitudeGain, 1.5f);  // replaced at once
  EXPECT_EQ(r.noise->frequencyGain, 5);
  // The first shake covers 0 to 0.2 s and the second 0.1 to 0.3 s. If the end of the first still
  // reset the gains, they would be zero at this check.
  r.h.Seconds(0.15f);  // 0.25 s after the first: it would have ended
  EXPECT_EQ(r.noise->amplitudeGain, 1.5f);
  EXPECT_EQ(r.noise->frequencyGain, 5);
  r.h.Seconds(0.07f);  // 0.22 s after the second
  EXPECT_EQ(r.noise->amplitudeGain, 0);
  EXPECT_EQ(r.noise->frequencyGain, 0);
}

TEST(CameraExtension, CameraIsSteadyBetweenShakes) {
  Rig r;
  r.target->GetTransform().SetPosition(Vec3(0, 0, 2));
  r.h.Frames(3);
  const Vec3 still = r.cam->GetTransform().Position();
  const Vec3 framing = r.vcam->State().positionCorrection;  // the play area's lift alone
  r.ext->Shake(6, 2, 0.2f);
  bool moved = false;
  for (int i = 0; i < 15; ++i) {
    r.h.Frame();
    moved |= glm::length(r.cam->GetTransform().Position() - still) > 1e-3f;
  }
  EXPECT_TRUE(moved);
  r.h.Seconds(0.2f);
  for (int i = 0; i < 5; ++i) {
    r.h.Frame();
    EXPECT_NEAR(glm::length(r.cam->GetTransform().Position() - still), 0, 1e-5f);
    EXPECT_NEAR(glm::length(r.vcam->State().positionCorrection - framing), 0, 1e-6f);
  }
}

// The world's cues move the camera of the current game scene, and only that
// one: the player marked is followed, a shake asked for shakes.
TEST(CameraExtension, TheCurrentExtensionFollowsTheMarkedPlayerAndShakesOnCue) {
  Rig r;
  auto& cues = r.h.Rt().GetSystem<Ombrel::Actors::WorldCues>();
  Object* first = r.h.Rt().CreateObject("Actor");
  first->AddComponent<Ombrel::Items::Actor>()->MarkPlayer();
  EXPECT_EQ(r.vcam->Follow(), &first->GetTransform());
  cues.onShake.Invoke(6, 2, 0.2f);
  EXPECT_EQ(r.noise->amplitudeGain, 2);
  EXPECT_EQ(r.noise->frequencyGain, 6);
  r.h.Seconds(0.25f);
  EXPECT_EQ(r.noise->amplitudeGain, 0);

  // A newer game scene's extension takes over; the old one hears nothing.
  Object* v = r.h.Rt().CreateObject("NewerVirtualCamera");
  auto* newer = v->AddComponent<VirtualCamera>();
  RigNoise* newerNoise = v->AddComponent<RigNoise>();
  v->AddComponent<CameraExtension>();
  Object* second = r.h.Rt().CreateObject("Actor");
  second->AddComponent<Ombrel::Items::Actor>()->MarkPlayer();
  cues.onShake.Invoke(5, 1.5f, 0.2f);
  EXPECT_EQ(newer->Follow(), &second->GetTransform());
  EXPECT_EQ(newerNoise->amplitudeGain, 1.5f);
  EXPECT_EQ(r.vcam->Follow(), &first->GetTransform());
  EXPECT_EQ(r.noise->amplitudeGain, 0);
}

TEST(CameraExtension, ProjectionScaleIsRightBeforeTheFirstFrame) {
  Rig r;
  // No frame has run yet, so the scale cannot depend on the pipeline having produced a pose.
  EXPECT_NEAR(r.ext->SpriteProjectionScale(), 1.3054073f, 1e-4f);
}

TEST(CameraExtension, InstanceIsTheLatestAndGoesWithIt) {
  Rig r;
  EXPECT_EQ(CameraExtension::Instance(), r.ext);
  Object* other = r.h.Rt().CreateObject("Second");
  other->AddComponent<VirtualCamera>()->priority = 0;
  auto* second = other->AddComponent<CameraExtension>();
  EXPECT_EQ(CameraExtension::Instance(), second);
  // Destruction is deferred to the end of the frame, hence the frame before the check. The
  // instance then becomes null; it does not fall back to the first extension, which is still
  // alive.
  r.h.Rt().Destroy(other);
  r.h.Frame();
  EXPECT_EQ(CameraExtension::Instance(), nullptr);
}

// Records the stages it is called with.
class StageRecorder : public RigExtension {
 public:
  // Both lists grow together: stages[i] and steps[i] come from the same call.
  std::vector<RigStage> stages;
  std::vector<float> steps;
  void PostPipelineStageCallback(VirtualCamera&, RigStage stage, CameraState&, float dt) override {
    stages.push_back(stage);
    steps.push_back(dt);
  }
};

TEST(CameraRig, ExtensionsAreCalledAfterEachStageInOrder) {
  testing_support::Harness h(0.02f);
  Object* v = h.Rt().CreateObject("VirtualCamera");
  v->AddComponent<VirtualCamera>();
  auto* rec = v->AddComponent<StageRecorder>();
  // There is no Camera beside this rig and no follow target, yet the stages still run, each once
  // in the frame.
  h.Rt().CreateObject("Camera")->AddComponent<CameraRig>();
  h.Frame();
  const std::vector<RigStage> want{RigStage::Body, RigStage::Aim, RigStage::Noise, RigStage::Finalize};
  EXPECT_EQ(rec->stages, want);
  for (float dt : rec->steps) EXPECT_FLOAT_EQ(dt, 0.02f);
}

TEST(CameraRig, BodyDampingClosesTheGapOverTime) {
  testing_support::Harness h(0.02f);
  Object* t = h.Rt().CreateObject("Target");
  Object* v = h.Rt().CreateObject("VirtualCamera");
  auto* vcam = v->AddComponent<VirtualCamera>();
  vcam->followOffset = Vec3(0, 5, -5);
  vcam->damping = Vec3(0, 0, 1);  // z damped over about a second, x and y snap
  vcam->SetFollow(&t->GetTransform());
  Object* c = h.Rt().CreateObject("Camera");
  c->AddComponent<Camera>();
  c->AddComponent<CameraRig>();
  h.Frame();  // the first frame cuts to the goal
  EXPECT_NEAR(c->GetTransform().Position().z, -5, 1e-5f);
  t->GetTransform().SetPosition(Vec3(2, 0, 10));
  h.Frame();
  const Vec3 p = c->GetTransform().Position();
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_GT(p.z, -5);
  // The goal is now z = 5, a gap of 10. One step of 0.02 s must close some of it but less than
  // half, while the undamped x is already at 2.
  EXPECT_LT(p.z, 0);
  h.Seconds(1.5f);
  EXPECT_NEAR(c->GetTransform().Position().z, 5, 0.02f);
}

// Without a follow target a virtual camera passes on its own transform. The comparisons are exact,
// so switching to the next lower priority must be a cut within one frame, not a blend.
TEST(CameraRig, HighestPriorityLiveCameraDrives) {
  testing_support::Harness h;
  Object* a = h.Rt().CreateObject("A");
  a->GetTransform().SetPosition(Vec3(1, 2, 3));
  a->AddComponent<VirtualCamera>()->priority = 5;
  Object* b = h.Rt().CreateObject("B");
  b->GetTransform().SetPosition(Vec3(-4, 0, 0));
  b->AddComponent<VirtualCamera>()->priority = 20;
  Object* c = h.Rt().CreateObject("Camera");
  c->AddComponent<Camera>();
  c->AddComponent<CameraRig>();
  h.Frame();
  EXPECT_EQ(c->GetTransform().Position(), Vec3(-4, 0, 0));
  b->SetActive(false);
  h.Frame();
  EXPECT_EQ(c->GetTransform().Position(), Vec3(1, 2, 3));
}

}  // namespace
