#include "game/GamePause.h"

#include "engine/core/Time.h"

namespace Ombrel {

void GamePause::Pause() {
  if (paused_) return;
  paused_ = true;
  onPauseChanged.Invoke(true);
  timeScaleBefore_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
}

void GamePause::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine::Time::SetTimeScale(timeScaleBefore_);
  onPauseChanged.Invoke(false);
}

void GamePause::OnApplicationPause(bool paused) {
  if (paused) Pause();
}

void GamePause::OnDestroy() {
  if (paused_) engine::Time::SetTimeScale(timeScaleBefore_);
  paused_ = false;
  SceneSingleton::OnDestroy();
}

}  // namespace Ombrel
