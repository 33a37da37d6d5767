/*
 * Turns a forecast into one bitmap of forbidden walk cells per time layer. The constructor sizes
 * the layers and works out once which cells each beam covers, but marks nothing, so Build has to
 * run before the layers are read. Build clears the layers from a given one on, samples watchers
 * and beams around them, and hands the cone, body and beam cells to Mark, which spreads them over
 * nearby layers. Map and forecast are held by reference and must outlive the object.
 */
#include "bot/Danger.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Bot {

namespace {

constexpr float kBinDegrees = 2;
constexpr float kSkipCameraWall = 1.0f;  // a camera sits on its wall
constexpr float kNearNoOcclusion = 1.5f; // nothing hides the player this close

float Deg(float rad) { return rad * engine::math::Rad2Deg; }

engine::Vec2 Dir(float yawDegrees) {
  const float r = yawDegrees * engine::math::Deg2Rad;
  return {std::sin(r), std::cos(r)};
}

// Signed yaw difference b - a in (-180, 180].
float YawDelta(float a, float b) {
  // fmod leaves a value between -360 and 360, so one turn is enough to correct it: from 350 to 10
  // gives -340, then 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

bool SamePose(const Forecast::Pose& a, const Forecast::Pose& b) {
  return a.seeing == b.seeing && glm::length(a.position - b.position) < 1e-3f && std::abs(YawDelta(a.yaw, b.yaw)) < 0.05f;
}

}  // namespace

Danger::Danger(const LevelMap& map, const Forecast& forecast, Settings settings)
    : map_(map), forecast_(forecast), settings_(settings) {
  const Grid& g = map_.Walk();
  const int layers = forecast_.frames / kFramesPerLayer;
  unsafe_.assign(static_cast<size_t>(std::max(1, layers)), CellBits(g.Width(), g.Height()));
  const float beamReach = settings_.playerRadius + settings_.beamMargin;
  for (const Forecast::Beam& beam : forecast_.beams) {
    // Added before the check below, so a skipped beam keeps an empty list and beamCells_ stays
    // indexed like forecast_.beams.
    std::vector<int>& cells = beamCells_.emplace_back();
    if (glm::length(beam.to - beam.from) < 1e-4f) continue;  // a beam that met no wall detects nobody
    for (int i = 0; i < g.Count(); ++i)
      if (SegmentDistance(g.Centre(i), beam.from, beam.to) < beamReach) cells.push_back(i);
  }
}

void Danger::ConeCells(const Forecast::Pose& pose, float fieldOfView, float reach, float skipStart,
                       std::vector<int>& out) const {
  out.clear();
  const Grid& g = map_.Walk();
  const float half = fieldOfView * 0.5f;
  const float outer = reach + settings_.playerRadius + settings_.reachMargin;
  // The side margin's angle is widest at apexRadius, so this spread also suffices for farther
  // cells: with the default margins a 60 degree opening gives about 30 + 29 + 2 = 61 degrees a
  // side, in 63 bins.
  const float spread = half + Deg(std::atan2(settings_.sideMargin, settings_.apexRadius)) + kBinDegrees;
  const int bins = static_cast<int>(std::ceil(2 * spread / kBinDegrees)) + 1;
  free_.resize(static_cast<size_t>(bins));
  for (int b = 0; b < bins; ++b) {
    const float yaw = pose.yaw - spread + static_cast<float>(b) * kBinDegrees;
    free_[static_cast<size_t>(b)] = map_.FreeLength(pose.position, Dir(yaw), outer, skipStart);
  }
  const int x0 = std::max(0, g.ColumnOf(pose.position.x - outer));
  const int x1 = std::min(g.Width() - 1, g.ColumnOf(pose.position.x + outer));
  const int z0 = std::max(0, g.RowOf(pose.position.y - outer));
  const int z1 = std::min(g.Height() - 1, g.RowOf(pose.position.y + outer));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const engine::Vec2 d = g.Centre(x, z) - pose.position;
      const float dist = glm::length(d);
      if (dist > outer) continue;
      if (dist > settings_.apexRadius) {
        const float rel = YawDelta(pose.yaw, Deg(std::atan2(d.x, d.y)));
        // The margin is a width, so its angle shrinks with distance: 0.25 adds about 29 degrees at
        // 0.45 but under 5 at 3.
        if (std::abs(rel) > half + Deg(std::atan2(settings_.sideMargin, dist))) continue;
        if (dist > kNearNoOcclusion) {
          // Seen when any line close beside the one to the cell reaches it.
          const float window = Deg(std::atan2(0.25f, dist));
          // Bin b looks along rel = b * kBinDegrees - spread. With spread 61, a cell straight
          // ahead at distance 3 has a window of about 4.8 degrees and checks bins 28 to 33.
          const int b0 = std::max(0, static_cast<int>(std::floor((rel - window + spread) / kBinDegrees)));
          const int b1 = std::min(bins - 1, static_cast<int>(std::ceil((rel + window + spread) / kBinDegrees)));
          bool seen = false;
          for (int b = b0; b <= b1 && !seen; ++b) seen = free_[static_cast<size_t>(b)] >= dist - 0.25f;
          if (!seen) continue;
        }
      }
      out.push_back(g.Index(x, z));
    }
}

void Danger::Mark(const std::vector<int>& cells, int frame, int fromLayer) {
  // Picks the layers whose instant lies within the window: frame 30 with a window of 9 marks
  // layers 4 to 6 (frames 24 to 36). Layers before fromLayer stay as they were.
  const int first = std::max(fromLayer, LayerAt(frame - settings_.windowFrames));
  const int last = std::min(Layers() - 1, (frame + settings_.windowFrames) / kFramesPerLayer);
  const Grid& g = map_.Walk();
  for (int k = first; k <= last; ++k) {
    CellBits& layer = unsafe_[static_cast<size_t>(k)];
    for (int c : cells) layer.Set(g.X(c), g.Z(c));
  }
}

void Danger::Build(int fromLayer, const std::vector<int>& goneFrom) {
  fromLayer = std::clamp(fromLayer, 0, Layers());
  for (int k = fromLayer; k < Layers(); ++k) unsafe_[static_cast<size_t>(k)].ClearAll();
  const Grid& g = map_.Walk();
  // Poses shortly before the first rebuilt layer still reach into it, so sampling starts a window
  // earlier: frame 51 for layer 10.
  const int firstFrame = std::max(0, FrameOf(fromLayer) - settings_.windowFrames);
  const int lastFrame = std::min(forecast_.frames - 1, FrameOf(Layers() - 1) + settings_.windowFrames);
  std::vector<int> cells, body;
  for (size_t w = 0; w < forecast_.watchers.size(); ++w) {
    const Forecast::Watcher& watcher = forecast_.watchers[w];
    const int gone = w < goneFrom.size() ? goneFrom[w] : INT_MAX;
    const float skip = watcher.kind == Forecast::Kind::Camera ? kSkipCameraWall : 0.0f;
    Forecast::Pose last;
    bool haveLast = false;
    for (int s = firstFrame - firstFrame % settings_.sampleEvery; s <= lastFrame; s += settings_.sampleEvery) {
      // Samples before the kill keep their full window, so a watcher gone from frame 100 still
      // marks layer 18 (frame 108) through its sample at 99.
      if (s < firstFrame || s >= gone) continue;
      const Forecast::Pose& pose = forecast_.PoseAt(w, s);
      if (!pose.alive) continue;
      if (pose.seeing) {
        // `last` is the pose the cells were worked out for, not the previous sample, so slow drift
        // adds up until it forces a new cone.
        if (!haveLast || !SamePose(pose, last)) {
          ConeCells(pose, watcher.fieldOfView, watcher.reach, skip, cells);
          last = pose;
          haveLast = true;
        }
        Mark(cells, s, fromLayer);
      }
      if (watcher.killable) {
        body.clear();
        const float r = settings_.bodyRadius;
        for (int z = std::max(0, g.RowOf(pose.position.y - r)); z <= std::min(g.Height() - 1, g.RowOf(pose.position.y + r)); ++z)
          for (int x = std::max(0, g.ColumnOf(pose.position.x - r)); x <= std::min(g.Width() - 1, g.ColumnOf(pose.position.x + r)); ++x)
            if (glm::length(g.Centre(x, z) - pose.position) < r) body.push_back(g.Index(x, z));
        Mark(body, s, fromLayer);
      }
    }
  }
  // Each frame is looked at, not just the samples, so that a beam lit only on frames 31 and 32 is
  // still marked, at 31 where it comes on.
  for (size_t b = 0; b < forecast_.beams.size(); ++b)
    for (int s = firstFrame; s <= lastFrame; ++s)
      if (forecast_.LitAt(b, s) && (s % settings_.sampleEvery == 0 || !forecast_.LitAt(b, s - 1)))
        Mark(beamCells_[b], s, fromLayer);
}

}  // namespace Ombrel::Bot
