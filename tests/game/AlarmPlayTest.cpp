// The level's alarm in a booted game: what raises it, when it comes into
// force and ends, and what the music and the overlay do at each change.
#include <string>

#include "PlayFixture.h"
#include "alarm/Alarm.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "framework/AudioManager.h"
#include "presentation/Overlay.h"

namespace {

using State = Ombrel::Alarm::State;

// Turns what is heard and seen into short words, so that a moment of the alarm can be written as
// one table row. Both helpers use singletons without a null check, so call them only after Boot().
class AlarmPlayTest : public PlayFixture {
 protected:
  // The music playing now: its clip's name, or "none".
  static std::string Music() {
    const Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
    const auto& clip = audio->CurrentMusic();
    // A clip that is set but not playing counts as "none".
    const bool playing = clip && audio->audioSource && audio->audioSource->IsPlaying();
    return playing ? clip->Name() : "none";
  }
  // The overlay: "clear" (shown, not pulsing), "pulsing", or "hidden".
  static std::string OverlayLooks() {
    const Ombrel::Overlay* overlay = Ombrel::Overlay::Instance();
    const engine::Image* top = overlay->imageTopOverlay.Get();
    // Tested before the pulse, so a switched-off image reads "hidden" whatever its sequence does.
    if (!top || !top->GameObject().ActiveSelf()) return "hidden";
    const engine::Sequence* pulse = overlay->sequence.Get();
    return pulse && pulse->IsPlaying() ? "pulsing" : "clear";
  }
};

TEST_F(AlarmPlayTest, RaisedThenInForceThenEndedByTheLastEnemysDeathWithMusicAndOverlayFollowing) {
  Levels({FloorLevel()});
  Boot();
  Ombrel::Items::Actor* first = LevelEnemy(engine::Vec3(4, 0, 12));
  Ombrel::Items::Actor* last = LevelEnemy(engine::Vec3(-4, 0, 12));
  Ombrel::GameController* game = Game();
  const Ombrel::Alarm& alarm = game->LevelAlarm();
  ASSERT_EQ(&alarm, game->stage->GetComponent<Ombrel::Alarm>()) << "the alarm is the level's";

  struct Row {
    const char* moment;
    State state;
    // These two part at the ends: executed turns true when the alarm is raised and stays true
    // after it has ended, while onAlert is true only in force.
    bool executed, onAlert;
    const char* music;
    const char* overlay;
  };
  auto check = [&](const Row& r) {
    SCOPED_TRACE(r.moment);
    EXPECT_EQ(alarm.GetState(), r.state);
    EXPECT_EQ(game->IsAlertExecuted(), r.executed);
    EXPECT_EQ(game->IsOnAlert(), r.onAlert);
    EXPECT_EQ(Music(), r.music);
    EXPECT_EQ(OverlayLooks(), r.overlay);
  };
  // The rows follow the timeline below; each is checked once, after the step that leads to it.
  const Row rows[] = {
      {"calm", State::Calm, false, false, "none", "clear"},
      {"raised, half the delay on", State::Raised, true, false, "battle_music", "pulsing"},
      {"in force after the delay", State::InForce, true, true, "battle_music", "pulsing"},
      {"one enemy of two dead", State::InForce, true, true, "battle_music", "pulsing"},
      {"the last enemy dead", State::Ended, true, false, "none", "hidden"},
  };
  check(rows[0]);
  game->StartAlert();
  h->Seconds(game->alertDelayDuration * 0.5f);
  check(rows[1]);
  // The extra 0.05 s carries the run just past the full delay, so frame rounding cannot leave it
  // short.
  h->Seconds(game->alertDelayDuration * 0.5f + 0.05f);
  check(rows[2]);
  first->Kill();
  h->Seconds(0.5f);
  check(rows[3]);
  last->Kill();
  // One frame lets the game notice the death before the overlay's fade-out is waited for.
  h->Frame();
  h->Seconds(Ombrel::Overlay::kStopFade + 0.1f);
  check(rows[4]);
}

TEST_F(AlarmPlayTest, NoQueryChangesTheAlarm) {
  Levels({FloorLevel()});
  Boot();
  Ombrel::Items::Actor* enemy = LevelEnemy(engine::Vec3(4, 0, 12));
  Ombrel::GameController* game = Game();
  // With no delay, a single frame after StartAlert is enough to bring the alarm into force.
  game->alertDelayDuration = 0;
  game->StartAlert();
  h->Frame();
  ASSERT_EQ(game->LevelAlarm().GetState(), State::InForce);
  enemy->Kill();
  // Between frames, with every enemy dead: asking, however often, ends nothing.
  Ombrel::Flows::MainFlow* flow = Flow();
  // The objective already reads as cleared while the alarm is still in force. Repeating the
  // queries, including the counter whose result is dropped, would expose one that advances the
  // state.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(flow->IsObjectiveCleared()) << "no chest, no living enemy";
    EXPECT_TRUE(game->IsOnAlert());
    EXPECT_TRUE(game->IsAlertExecuted());
    (void)game->AlertDelayCounter();
  }
  EXPECT_EQ(game->LevelAlarm().GetState(), State::InForce);
  EXPECT_EQ(Music(), "battle_music");
  // The flow's frame ends it.
  h->Frame();
  EXPECT_EQ(game->LevelAlarm().GetState(), State::Ended);
}

}  // namespace
