/*
 * Checks the alert overlay: two images that pulse from ShowAlert until StopAlert fades them out
 * and hides them, and a container for spawned objects. While the pulse runs, overlay->sequence
 * holds it; before the first alert and after a stop it is empty. The timing tests step to a moment
 * with RunTo and compare the alphas with values worked out from the easing curve. The last tests
 * cover clean-up: disabling the overlay returns its spawned objects to the spawner, and destroying
 * it ends the pulse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "presentation/Overlay.h"
#include "PresentationScene.h"

using engine::Ease;
using engine::EaseValue;
using engine::Object;
using presentation_test::PresentationScene;

namespace {

class OverlayTest : public PresentationScene {
 protected:
  engine::Image& Top() { return *overlay->imageTopOverlay; }
  engine::Image& Bot() { return *overlay->imageBotOverlay; }
  // Runs to `t` seconds after the pulse was asked for (t on a frame end).
  void RunTo(float t) {
    // The division can land just below a whole number, and a plain cast would then lose a frame,
    // so it is rounded.
    const int frame = static_cast<int>(std::lround(t / kFrame));
    // Times count from the last reset of framesRun_, so successive calls must not go back in time.
    h.Frames(frame - framesRun_);
    framesRun_ = frame;
  }
  // Frames run directly through h are not counted here. A test that restarts its timeline has to
  // set this to 0 itself.
  int framesRun_ = 0;
};

TEST_F(OverlayTest, CalmOverlayIsClearUntilTheAlert) {
  EXPECT_FLOAT_EQ(Top().color.a, 0);
  EXPECT_FLOAT_EQ(Bot().color.a, 0);
  EXPECT_TRUE(Top().GameObject().ActiveInHierarchy());
  EXPECT_FALSE(overlay->sequence);
}

// One loop: both images rise together, then from 0.25 s the later fade takes
// over from the alpha reached there and brings each to 0 at 0.75 s; the next
// loop starts again from 0.
TEST_F(OverlayTest, PulseFollowsItsTimelineAndLoops) {
  // The rise aims for 0.5 and 0.75 over 0.5 s but is cut off halfway. OutQuad(0.5) is 0.75, so the
  // images turn back at 0.375 and 0.5625.
  const float rise = EaseValue(Ease::OutQuad, 0.5f);  // share of the rise done at 0.25 s
  struct Key {
    float t, top, bot;
  };
  // The fade also lasts 0.5 s, so 0.7 s is (0.7 - 0.25) / 0.5 = 0.9 of it. A loop takes 0.75 s, so
  // 0.875 s is 0.125 s into the second loop and the last key is 0.25 s into the fourth.
  const Key keys[] = {
      {0.125f, 0.5f * EaseValue(Ease::OutQuad, 0.25f), 0.75f * EaseValue(Ease::OutQuad, 0.25f)},
      {0.25f, 0.5f * rise, 0.75f * rise},
      {0.5f, 0.5f * rise * (1 - EaseValue(Ease::OutQuad, 0.5f)), 0.75f * rise * (1 - EaseValue(Ease::OutQuad, 0.5f))},
      {0.7f, 0.5f * rise * (1 - EaseValue(Ease::OutQuad, 0.9f)), 0.75f * rise * (1 - EaseValue(Ease::OutQuad, 0.9f))},
      {0.875f, 0.5f * EaseValue(Ease::OutQuad, 0.25f), 0.75f * EaseValue(Ease::OutQuad, 0.25f)},
      {3 * 0.75f + 0.25f, 0.5f * rise, 0.75f * rise},
  };
  overlay->ShowAlert();
  for (const Key& k : keys) {
    RunTo(k.t);
    SCOPED_TRACE(k.t);
    EXPECT_NEAR(Top().color.a, k.top, 1e-4f);
    EXPECT_NEAR(Bot().color.a, k.bot, 1e-4f);
  }
  // The colour itself is untouched by the fades.
  EXPECT_FLOAT_EQ(Top().color.r, Bot().color.r);
  EXPECT_GT(Top().color.r, 0.9f);
}

TEST_F(OverlayTest, StopAlertBeforeShowAlertChangesNothing) {
  // An alpha the overlay would not have by itself at this point: a fade-out started by mistake
  // would bring it down.
  Top().SetAlpha(0.3f);
  overlay->StopAlert();
  h.Seconds(1);
  EXPECT_FLOAT_EQ(Top().color.a, 0.3f);
  EXPECT_FLOAT_EQ(Bot().color.a, 0);
  EXPECT_TRUE(Top().GameObject().ActiveSelf());
  EXPECT_TRUE(Bot().GameObject().ActiveSelf());
  EXPECT_FALSE(overlay->sequence);
}

TEST_F(OverlayTest, ShowAlertTwiceRestartsTheOneSequence) {
  auto& runner = engine::TweenRunner::Of(h.Rt());
  overlay->ShowAlert();
  RunTo(0.375f);
  engine::Sequence* first = overlay->sequence.Get();
  // An unchanged count after the second call shows that no further tweens were stacked on the same
  // images.
  const size_t tweens = runner.ActiveCount();
  overlay->ShowAlert();
  EXPECT_EQ(overlay->sequence.Get(), first);
  EXPECT_EQ(runner.ActiveCount(), tweens);
  // From the restart the loop plays from its start again.
  framesRun_ = 0;
  RunTo(0.125f);
  EXPECT_NEAR(Top().color.a, 0.5f * EaseValue(Ease::OutQuad, 0.25f), 1e-4f);
  EXPECT_NEAR(Bot().color.a, 0.75f * EaseValue(Ease::OutQuad, 0.25f), 1e-4f);
}

TEST_F(OverlayTest, StopAlertFadesBothImagesOutThenHidesThem) {
  overlay->ShowAlert();
  RunTo(0.25f);
  // The fade-out starts from whatever alpha the pulse has reached, here 0.375 and 0.5625, so both
  // are kept for the sums below.
  const float top = Top().color.a, bot = Bot().color.a;
  ASSERT_GT(top, 0.3f);
  overlay->StopAlert();
  EXPECT_FALSE(overlay->sequence);
  framesRun_ = 0;
  RunTo(0.25f);
  EXPECT_NEAR(Top().color.a, top * (1 - EaseValue(Ease::OutQuad, 0.5f)), 1e-4f);
  EXPECT_NEAR(Bot().color.a, bot * (1 - EaseValue(Ease::OutQuad, 0.5f)), 1e-4f);
  EXPECT_TRUE(Top().GameObject().ActiveSelf());
  // One frame past the 0.5 s fade, by which time the images have been switched off as well.
  RunTo(0.525f);
  EXPECT_FLOAT_EQ(Top().color.a, 0);
  EXPECT_FLOAT_EQ(Bot().color.a, 0);
  EXPECT_FALSE(Top().GameObject().ActiveSelf());
  EXPECT_FALSE(Bot().GameObject().ActiveSelf());
  // It stays hidden: nothing pulses any more.
  h.Seconds(1);
  EXPECT_FLOAT_EQ(Top().color.a, 0);
}

// Once stopped, the overlay stays hidden for the rest of the scene, even if
// the alert is shown again, early in the fade-out or after it.
TEST_F(OverlayTest, ShowAlertAfterStopAlertStartsNoNewPulse) {
  overlay->ShowAlert();
  h.Seconds(0.25f);
  overlay->StopAlert();
  float faded = Top().color.a;
  bool rose = false;
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      h.Frame();
      // Once set, the flag stays set. A fade-out can only lower the top alpha, so any frame
      // brighter than the one before means a new pulse; the small margin absorbs rounding.
      rose |= Top().color.a > faded + 1e-6f || Bot().color.a > 0.75f;
      faded = Top().color.a;
    }
  };
  for (const float showAgainAfter : {0.1f, 1.0f}) {  // during the fade-out, then after it
    SCOPED_TRACE(showAgainAfter);
    run(showAgainAfter);
    overlay->ShowAlert();
    EXPECT_FALSE(overlay->sequence);
    run(1.0f);
    EXPECT_FALSE(rose);
    EXPECT_FALSE(Top().GameObject().ActiveSelf());
    EXPECT_FALSE(Bot().GameObject().ActiveSelf());
  }
}

TEST_F(OverlayTest, DisablingGivesEverySpawnedObjectBack) {
  engine::Transform& container = overlay->spawnedObjectsContainer->GetTransform();
  std::vector<Object*> spawned;
  for (int i = 0; i < 3; ++i) {
    Object* o = spawner->Spawn("damage_text");
    ASSERT_NE(o, nullptr);
    // The object moves under the container and still ends up at the world position given.
    overlay->AddSpawnedObject(o, engine::Vec3(100.0f * i, 200, 0));
    EXPECT_EQ(o->Parent(), &container.GameObject());
    EXPECT_EQ(o->GetTransform().Position(), engine::Vec3(100.0f * i, 200, 0));
    spawned.push_back(o);
  }
  h.Frame();
  overlay->GameObject().SetActive(false);
  EXPECT_EQ(container.ChildCount(), 0u);
  // The container is empty by now, so the objects are reached through the test's own list. They
  // must have left the container as well as gone back to the pool.
  for (Object* o : spawned) {
    EXPECT_FALSE(spawner->IsOut(o));
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), nullptr);
  }
}

TEST_F(OverlayTest, DisablingAfterTheSpawnerIsGoneGivesNothingBack) {
  Object* plain = Object::Create("Plain");
  overlay->AddSpawnedObject(plain, engine::Vec3(0));
  // With the spawner gone first there is nobody to give objects back to, so disabling must leave
  // the child where it is.
  h.Rt().DestroyImmediate(&spawner->GameObject());
  ASSERT_EQ(Mirel::Spawner::Instance(), nullptr);
  overlay->GameObject().SetActive(false);
  EXPECT_EQ(plain->Parent(), &overlay->spawnedObjectsContainer->GameObject());
}

TEST_F(OverlayTest, DestroyingTheOverlayKillsThePulseAndFreesTheSlot) {
  overlay->ShowAlert();
  h.Frame();
  // The reference is taken beforehand because the overlay's own member cannot be read after the
  // overlay is destroyed.
  engine::Ref<engine::Sequence> pulse = overlay->sequence;
  h.Rt().Destroy(&overlay->GameObject());
  h.Frame();
  EXPECT_FALSE(pulse);
  EXPECT_EQ(Ombrel::Overlay::Instance(), nullptr);
}

}  // namespace
