#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "support/Harness.h"

namespace testing_support {

// Steps frames, pausing a little between them so a local server can answer,
// until `done` holds; false after `maxFrames` frames. Keep maxFrames times
// the frame length below a request's time-out when the request must finish.
inline bool FramesUntil(Harness& h, const std::function<bool()>& done, int maxFrames = 300) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    h.Frame();
  }
  return done();
}

}  // namespace testing_support
