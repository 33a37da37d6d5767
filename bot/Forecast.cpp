/*
 * Reads recorded poses and beam states by frame, and measures how far a live level has strayed
 * from them.
 */
#include "bot/Forecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ombrel::Bot {

namespace {
float YawGap(float a, float b) {
  // Takes the shorter way round: 350 and 10 differ by 340, which becomes 20.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}
}  // namespace

const Forecast::Pose& Forecast::PoseAt(size_t watcher, int frame) const {
  const std::vector<Pose>& poses = watchers[watcher].poses;
  static const Pose none;
  // A watcher with no poses reads as the default one, neither alive nor seeing.
  if (poses.empty()) return none;
  return poses[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(poses.size()) - 1))];
}

bool Forecast::LitAt(size_t beam, int frame) const {
  const std::vector<uint8_t>& lit = beams[beam].lit;
  if (lit.empty()) return false;
  return lit[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(lit.size()) - 1))] != 0;
}

float Forecast::Divergence(const std::vector<Pose>& live, int frame, float unitsPerDegree) const {
  float worst = 0;
  const size_t n = std::min(live.size(), watchers.size());
  for (size_t i = 0; i < n; ++i) {
    const Pose& want = PoseAt(i, frame);
    const Pose& got = live[i];
    if (want.alive != got.alive) return std::numeric_limits<float>::infinity();
    if (!got.alive) continue;
    worst = std::max(worst, glm::length(want.position - got.position));
    // Yaw counts only while both see, since a cone that detects nobody may point anywhere without
    // mattering to the plan.
    if (want.seeing && got.seeing) worst = std::max(worst, YawGap(want.yaw, got.yaw) * unitsPerDegree);
  }
  return worst;
}

}  // namespace Ombrel::Bot
