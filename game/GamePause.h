#pragma once
#include "engine/core/Event.h"
#include "framework/SceneSingleton.h"

namespace Ombrel {

// The game's pause, one per game scene (GamePause::Instance()). It is the
// one way into and out of a pause: the pause key, the application going to
// the background (OnApplicationPause: focus lost, minimised, a hidden page)
// and anything else that pauses the game call Pause(); only Resume() (the
// player's choice) ends it, so coming back to the application finds the
// game still paused. While paused the game's time stands still (time scale
// 0); Resume() puts back the time scale that was in force, and so does the
// scene going while paused (a new level starts running). The application's
// own pause notification (and the save it writes) is not this: it goes on
// as before, beside it.
class GamePause : public Mirel::SceneSingleton<GamePause> {
 public:
  // true when the game pauses, before its time stops (a listener may still
  // close what holds a time scale of its own); false when it resumes, after
  // its time runs again.
  engine::Event<bool> onPauseChanged;

  void Pause();   // nothing when paused already
  void Resume();  // nothing when not paused
  bool IsPaused() const { return paused_; }

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool paused_ = false;
  float timeScaleBefore_ = 1;
};

}  // namespace Ombrel
