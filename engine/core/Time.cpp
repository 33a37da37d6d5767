/*
 * Gives static access to the clock of the current Runtime; State() picks the TimeState anew on
 * every call, so a change of current Runtime shows at once.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

TimeState& Time::State() {
  // Serves while no Runtime is current, so getters and setters still have a clock to work on.
  static TimeState fallback;
  return Runtime::HasCurrent() ? Runtime::Current().Clock() : fallback;
}
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // Zero, negative and NaN steps are ignored and the old step stays.
  if (s > 0) State().fixedDeltaTime = s;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float s) { State().timeScale = s < 0 ? 0 : s; }
double Time::TimeSinceStart() { return State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
uint64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
