#pragma once
#include <cstdint>

namespace engine {

// The clock of the running Runtime. Inside FixedUpdate, DeltaTime is the
// physics step length, as everywhere else it is the frame's scaled step.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // unscaled seconds since start
  double fixedTime = 0;
  double realtime = 0;  // real seconds since start (wall clock or fixed step)
  uint64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the display allows
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static TimeState& State();
};

}  // namespace engine
