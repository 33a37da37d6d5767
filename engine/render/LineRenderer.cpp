/*
 * Turns a list of points into a camera-facing strip of triangles. Emit measures the whole line
 * first, then walks it again, adding two vertices per point and joining each pair to the one
 * before. Width, colour and u follow the distance covered, not the point index.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<size_t>(n) : 0, Vec3(0)); }
void LineRenderer::SetPosition(int i, const Vec3& p) {
  if (i >= 0 && i < PositionCount()) points_[i] = p;
}
Vec3 LineRenderer::GetPosition(int i) const { return i >= 0 && i < PositionCount() ? points_[i] : Vec3(0); }

// The average of the points, taken in their own space and then moved to the world; with no points
// the object's position avoids dividing by zero.
Vec3 LineRenderer::SortPoint() const {
  if (points_.empty()) return GetTransform().Position();
  Vec3 c(0);
  for (const Vec3& p : points_) c += p;
  c /= static_cast<float>(points_.size());
  return useWorldSpace ? c : GetTransform().TransformPoint(c);
}

void LineRenderer::SetSprite(const Sprite* sprite) {
  texture = sprite ? sprite->GetTexture() : nullptr;
  uvRect = sprite ? sprite->UvRect() : Vec4(0, 0, 1, 1);
}

void LineRenderer::Emit(DrawEmitter& out, const Camera& camera) {
  const int n = PositionCount();
  if (n < 2) return;
  out.Use(texture.get(), RenderPass::Transparent);
  const Transform& t = GetTransform();
  const Vec3 viewDir = camera.GetTransform().Forward();
  auto world = [&](int i) { return useWorldSpace ? points_[i] : t.TransformPoint(points_[i]); };
  // Total length for blending along the line.
  float total = 0;
  for (int i = 1; i < n; ++i) total += glm::length(world(i) - world(i - 1));
  float run = 0;
  uint32_t prevA = 0, prevB = 0;
  auto sideOf = [&](const Vec3& dir) {
    const Vec3 side = glm::cross(viewDir, dir);
    // A leg running straight along the view has no sideways direction of its own, so the camera's
    // right stands in.
    return glm::length(side) < 1e-6f ? camera.GetTransform().Right() : math::Normalized(side);
  };
  for (int i = 0; i < n; ++i) {
    const Vec3 p = world(i);
    // At a corner the ribbon turns along the bisector of its two legs and
    // widens so each leg keeps its width (at most twice, at sharp turns).
    const Vec3 legIn = i > 0 ? math::Normalized(p - world(i - 1)) : Vec3(0);
    const Vec3 legOut = i + 1 < n ? math::Normalized(world(i + 1) - p) : Vec3(0);
    Vec3 dir = legIn + legOut;
    // The legs cancel out where the line folds straight back, leaving no bisector; the outgoing
    // leg then sets the direction.
    if (glm::length(dir) < 1e-4f) dir = i + 1 < n ? legOut : legIn;
    const Vec3 side = sideOf(dir);
    // A right-angle turn facing the camera gives a dot product of about 0.71, so the ribbon is
    // about 1.41 times as wide there. The ends have one leg and need no widening.
    const float miter = i > 0 && i + 1 < n ? 1.0f / std::max(glm::dot(side, sideOf(legIn)), 0.5f) : 1.0f;
    if (i > 0) run += glm::length(p - world(i - 1));
    // With legs of length 1 and 3, the middle point gets 0.25. When all points coincide, the index
    // replaces a division by zero.
    const float f = total > 0 ? run / total : static_cast<float>(i) / (n - 1);
    const float w = (startWidth + (endWidth - startWidth) * f) * miter;
    const Vec4 c = glm::mix(startColor.ToVec4(), endColor.ToVec4(), f);
    const float u = uvRect.x + uvRect.z * f;
    const uint32_t a = out.Add(Vertex{p - side * (w * 0.5f), Vec3(0), Vec2(u, uvRect.y), c});
    const uint32_t b = out.Add(Vertex{p + side * (w * 0.5f), Vec3(0), Vec2(u, uvRect.y + uvRect.w), c});
    if (i > 0) {
      out.Triangle(prevA, prevB, b);
      out.Triangle(prevA, b, a);
    }
    prevA = a, prevB = b;
  }
}

}  // namespace engine
