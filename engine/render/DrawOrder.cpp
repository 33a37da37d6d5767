/*
 * Sorts the triangles of a draw list into few draw calls. Build projects the vertices to pixels,
 * then puts each triangle into a group of its state and mipmap level, searching backwards from the
 * newest group of the current pass. MergeSmall turns the groups into draws, joining small
 * neighbours, and notes in groupOf_ the draw each group went to. A last loop follows
 * triangleGroup_ and groupOf_ to copy the indices into place. Each Build refills the same buffers,
 * so what Indices and Draws return is replaced by the next one.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/MipLevel.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// How many groups back a blended triangle looks for one of its state.
constexpr int kBlendedReach = 32;
// Marks an unbounded side of a box, and a pixel count too large to pass as few.
constexpr float kFar = std::numeric_limits<float>::max();
// Triangles of one texture at different levels that together cover fewer
// pixels than this are drawn in one call, the level chosen pixel by pixel.
constexpr float kMixedPixels = 16384;
// The level of a triangle that covers no pixel: any will do.
constexpr int kAnyLevel = -2;
}  // namespace

DrawOrder::DrawOrder() {
  states_.reserve(64);
  groups_.reserve(256);
  draws_.reserve(256);
  groupOf_.reserve(256);
  screen_.reserve(DrawEmitter::kInitialVertices);
  indices_.reserve(DrawEmitter::kInitialIndices);
  triangleGroup_.reserve(DrawEmitter::kInitialIndices / 3);
}

// No texture or point filtering gives 1. Otherwise a positive mipmapLevels caps the full chain: 4
// with a full chain of 9 gives 4.
int DrawOrder::LevelsOf(const Texture* t) {
  if (!t || t->filter == Texture::Filter::Point) return 1;
  const int full = MipLevel::Count(t->Width(), t->Height());
  return t->mipmapLevels > 0 ? std::min(full, t->mipmapLevels) : full;
}

// Finds or adds the state by linear search; the index stays valid for the whole Build, as states_
// only grows until the next one. `cullBack` is passed apart from the batch because Build turns it
// off when it drops the back faces itself.
int DrawOrder::StateOf(const DrawBatch& b, bool cullBack) {
  for (size_t i = 0; i < states_.size(); ++i) {
    const State& s = states_[i];
    if (s.texture == b.texture && s.pass == b.pass && s.cullBack == cullBack && s.clipped == b.clipped &&
        s.clip == b.clip)
      return static_cast<int>(i);
  }
  states_.push_back({b.texture, b.pass, cullBack, b.clipped, b.clip, LevelsOf(b.texture)});
  return static_cast<int>(states_.size() - 1);
}

// The comparisons are strict, so boxes that merely share an edge do not touch.
bool DrawOrder::Touches(const Group& g, const Box& b) {
  for (int i = 0; i < g.boxCount; ++i) {
    const Box& c = g.boxes[i];
    if (b.x0 < c.x1 && c.x0 < b.x1 && b.y0 < c.y1 && c.y0 < b.y1) return true;
  }
  return false;
}

// Records that the group also covers `b`. The rectangles may come to cover more than the triangles
// do but not less, so Touches can report a false contact but misses none. A false contact costs a
// draw call, not the blending order.
void DrawOrder::Cover(Group& g, const Box& b) {
  const auto join = [](const Box& a, const Box& c) {
    return Box{std::min(a.x0, c.x0), std::min(a.y0, c.y0), std::max(a.x1, c.x1), std::max(a.y1, c.y1)};
  };
  const auto area = [](const Box& a) { return (a.x1 - a.x0) * (a.y1 - a.y0); };
  for (int i = 0; i < g.boxCount; ++i) {
    Box& c = g.boxes[i];
    if (b.x0 <= c.x1 && c.x0 <= b.x1 && b.y0 <= c.y1 && c.y0 <= b.y1) {
      c = join(c, b);
      return;
    }
  }
  if (g.boxCount < kBoxes) {
    g.boxes[g.boxCount++] = b;
    return;
  }
  // Full: grow the rectangle that grows least.
  int best = 0;
  float growth = kFar;
  for (int i = 0; i < g.boxCount; ++i) {
    const float d = area(join(g.boxes[i], b)) - area(g.boxes[i]);
    if (d < growth) growth = d, best = i;
  }
  g.boxes[best] = join(g.boxes[best], b);
}

void DrawOrder::Build(const DrawEmitter& list, const Mat4& vp, const Vec2& viewport) {
  states_.clear();
  groups_.clear();
  draws_.clear();
  indices_.clear();
  const std::vector<Vertex>& vertices = list.Vertices();
  const std::vector<uint32_t>& indices = list.Indices();
  // Clip w is 1 everywhere: texture coordinates change linearly on the screen.
  const bool parallel = vp[0][3] == 0 && vp[1][3] == 0 && vp[2][3] == 0 && vp[3][3] == 1;
  screen_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec4 c = vp * Vec4(vertices[i].position, 1);
    // Maps -1..1 to 0..viewport: 0.5 on a width of 800 gives pixel 600. A vertex with w at or
    // below 0 has no place on the screen and gets z = 0.
    screen_[i] = c.w > 0 ? Vec3((Vec2(c) / c.w * 0.5f + 0.5f) * viewport, 1) : Vec3(0);
  }
  triangleGroup_.assign(indices.size() / 3, -1);

  size_t sectionStart = 0;
  int sectionPass = -1;
  for (const DrawBatch& b : list.Batches()) {
    if (b.indexCount == 0) continue;
    // A change of pass starts a new section, and the search below does not look at groups before
    // it.
    if (static_cast<int>(b.pass) != sectionPass) sectionPass = static_cast<int>(b.pass), sectionStart = groups_.size();
    const bool blended = b.pass != RenderPass::Opaque;
    const bool dropBackFaces = b.cullBack && parallel;
    const int state = StateOf(b, b.cullBack && !dropBackFaces);
    const int levels = states_[state].levels;
    const Vec2 texSize = b.texture ? Vec2(b.texture->Width(), b.texture->Height()) : Vec2(1);
    const uint32_t end = (b.firstIndex + b.indexCount) / 3;
    for (uint32_t t = b.firstIndex / 3; t < end; ++t) {
      const uint32_t* tri = &indices[t * 3];
      const Vec3 &a = screen_[tri[0]], &b1 = screen_[tri[1]], &c = screen_[tri[2]];
      const bool onScreen = a.z > 0 && b1.z > 0 && c.z > 0;
      const Vec2 e1 = Vec2(b1) - Vec2(a), e2 = Vec2(c) - Vec2(a);
      const float area2 = e1.x * e2.y - e1.y * e2.x;  // counter-clockwise: positive
      // The negated test drops triangles of zero area along with those facing away.
      if (dropBackFaces && !(area2 > 0)) continue;
      int level = 0;
      if (levels > 1) {
        if (parallel) {
          const Vec2 screen[3] = {Vec2(a), Vec2(b1), Vec2(c)};
          const Vec2 texels[3] = {vertices[tri[0]].uv * texSize, vertices[tri[1]].uv * texSize,
                                  vertices[tri[2]].uv * texSize};
          level = MipLevel::ForTriangle(screen, texels, levels);
          if (level < 0) level = kAnyLevel;
        } else {
          level = kAllLevels;
        }
      }
      // A triangle with a corner at or behind the camera's plane keeps this unbounded box, which
      // touches every other, so a blended one moves past no group. Other boxes are rounded outward
      // with a pixel to spare.
      Box box{-kFar, -kFar, kFar, kFar};
      if (onScreen)
        box = {std::floor(std::min({a.x, b1.x, c.x})) - 1, std::floor(std::min({a.y, b1.y, c.y})) - 1,
               std::ceil(std::max({a.x, b1.x, c.x})) + 1, std::ceil(std::max({a.y, b1.y, c.y})) + 1};
      const float pixels = onScreen ? std::abs(area2) * 0.5f : kFar;
      int found = -1, mixed = -1;
      int reach = blended ? kBlendedReach : std::numeric_limits<int>::max();
      for (size_t k = groups_.size(); k-- > sectionStart && reach-- > 0;) {
        Group& g = groups_[k];
        // The newest small group of this state is kept in reserve while the search goes on for one
        // of the same level.
        if (blended && g.state == state && mixed < 0 && g.pixels + pixels < kMixedPixels) mixed = static_cast<int>(k);
        // A group whose level is chosen pixel by pixel takes any level.
        const bool sameLevel =
            level == kAnyLevel || g.level == kAnyLevel || g.level == level || g.level == kAllLevels;
        if (g.state == state && sameLevel) {
          found = static_cast<int>(k);
          break;
        }
        if (blended && Touches(g, box)) {
          // In the way but of this texture at another level: drawn
          // together, the level chosen pixel by pixel (the same texels).
          if (g.state == state) {
            g.level = kAllLevels;
            found = static_cast<int>(k);
          }
          break;
        }
      }
      if (found < 0 && mixed >= 0) {
        // Few pixels at another level: drawn together, the level chosen pixel by pixel.
        found = mixed;
        groups_[found].level = kAllLevels;
        Cover(groups_[found], box);
      } else if (found < 0) {
        groups_.push_back({state, level, {box}, 1, 0, 0, 0});
        found = static_cast<int>(groups_.size() - 1);
      } else {
        Group& g = groups_[found];
        if (g.level == kAnyLevel) g.level = level;
        Cover(g, box);
      }
      groups_[found].pixels += pixels;
      ++groups_[found].triangles;
      triangleGroup_[t] = found;
    }
  }
  MergeSmall();

  // Each group's triangles, in the list's order, after those of the groups before it.
  uint32_t total = 0;
  for (Draw& d : draws_) {
    // Counts of 6 and 9 give starts 0 and 6 and a total of 15. indexCount is zeroed to serve as
    // the write position and is back at its full value after the copy.
    d.firstIndex = total;
    total += d.indexCount;
    d.indexCount = 0;
  }
  indices_.resize(total);
  for (size_t t = 0; t < triangleGroup_.size(); ++t) {
    if (triangleGroup_[t] < 0) continue;
    Draw& d = draws_[groupOf_[triangleGroup_[t]]];
    std::copy_n(&indices[t * 3], 3, &indices_[d.firstIndex + d.indexCount]);
    d.indexCount += 3;
  }
}

// Joins only groups that follow each other with equal state, so no triangle passes one of another
// state. Groups of 5000 and 9000 pixels make one draw, as 14000 is below kMixedPixels; two of 9000
// stay apart.
void DrawOrder::MergeSmall() {
  groupOf_.resize(groups_.size());
  float lastPixels = kFar;
  int lastState = -1;
  for (size_t k = 0; k < groups_.size(); ++k) {
    const Group& g = groups_[k];
    const State& s = states_[g.state];
    const int level = g.level == kAnyLevel ? 0 : g.level;
    const bool few = (g.pixels < kMinPixels && lastPixels < kMinPixels) || g.pixels + lastPixels < kMixedPixels;
    if (!draws_.empty() && g.state == lastState && s.levels > 1 && few) {
      Draw& d = draws_.back();
      if (d.level != level) d.level = kAllLevels;
      d.indexCount += g.triangles * 3;
      // The sum is kept, so a run of small groups stops joining once it would reach the limit.
      lastPixels += g.pixels;
    } else {
      Draw d;
      d.texture = s.texture;
      d.pass = s.pass;
      d.cullBack = s.cullBack;
      d.clipped = s.clipped;
      d.clip = s.clip;
      d.level = s.levels > 1 ? level : 0;
      d.indexCount = g.triangles * 3;
      draws_.push_back(d);
      lastPixels = g.pixels;
      lastState = g.state;
    }
    groupOf_[k] = static_cast<int>(draws_.size() - 1);
  }
}

}  // namespace engine
