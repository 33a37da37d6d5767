#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawEmitter.h"

namespace engine {

class Texture;

// Puts the triangles of a frame's list in an order that needs few draw calls
// and draws the same pixels. One draw call covers triangles of one texture,
// pass, face culling and clip rectangle and, for a mipmapped texture under a
// parallel projection, of one mipmap level (the one per-pixel selection would
// pick, `MipLevel`). Triangles move only where nothing can tell:
// - opaque ones (depth tested and written) regroup freely within their pass;
// - blended ones move earlier only past triangles whose screen rectangles
//   they do not touch, so every pixel is blended in the same order;
// - no triangle moves into another pass, and the passes keep their order.
// Under a parallel projection the faces of a culled batch turned away from
// the camera are dropped here, so it draws with unculled geometry of its
// texture. Buffers keep their capacity: a steady frame allocates nothing.
class DrawOrder {
 public:
  static constexpr int kAllLevels = -1;  // the level is chosen pixel by pixel
  // A group of this few pixels at one level is drawn with its neighbours of
  // the same texture, the level chosen pixel by pixel, rather than alone.
  static constexpr float kMinPixels = 2048;

  struct Draw {
    const Texture* texture = nullptr;
    RenderPass pass = RenderPass::Opaque;
    bool cullBack = false;
    bool clipped = false;
    Vec4 clip{0};
    int level = 0;  // the mipmap level to sample, or kAllLevels (0 without mipmaps)
    uint32_t firstIndex = 0, indexCount = 0;
  };

  DrawOrder();
  // Orders `list` as drawn with `viewProjection` into a target of `viewport`
  // pixels.
  void Build(const DrawEmitter& list, const Mat4& viewProjection, const Vec2& viewport);
  // The list's indices in drawing order, and the draw calls over them.
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<Draw>& Draws() const { return draws_; }
  // The number of levels GL keeps for `t` (1: no mipmaps).
  static int LevelsOf(const Texture* t);

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  static constexpr int kBoxes = 4;
  // A draw call being filled: its state, where its triangles lie on the
  // screen (a few rectangles) and how many pixels they cover.
  struct Group {
    int state;
    int level;
    Box boxes[kBoxes];
    int boxCount;
    float pixels;
    uint32_t triangles;
    uint32_t first;  // of its triangles in the ordered list
  };
  struct State {
    const Texture* texture;
    RenderPass pass;
    bool cullBack, clipped;
    Vec4 clip;
    int levels;
  };
  int StateOf(const DrawBatch& b, bool cullBack);
  static bool Touches(const Group& g, const Box& b);
  static void Cover(Group& g, const Box& b);
  // Merges groups of few pixels of one texture that follow each other.
  void MergeSmall();

  std::vector<State> states_;
  std::vector<Vec3> screen_;  // per vertex: pixels, and w > 0 (1) or not (0)
  std::vector<Group> groups_;
  std::vector<int> triangleGroup_;  // per triangle of the list, -1: dropped
  std::vector<int> groupOf_;        // after merging: where each group went
  std::vector<uint32_t> indices_;
  std::vector<Draw> draws_;
};

}  // namespace engine
