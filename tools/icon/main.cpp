// icon: paints the game's application icon and writes it as a PNG.
//
//   icon <out.png> [size]      (size in pixels, 16 to 1024; 256)
//
// A rounded tile of night floor seen from above: a guard's view cone sweeping
// across it and the player's green ring slipping by just outside the cone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

// `top` laid over `under` with `top.a` as its cover.
Rgba Over(Rgba under, Rgba top) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The picture at (x, y) in [0, 1]², y downwards.
Rgba Paint(float x, float y) {
  // The rounded tile.
  const float cx = std::fabs(x - 0.5f), cy = std::fabs(y - 0.5f);
  const float r = 0.16f, half = 0.47f;
  const float qx = std::max(cx - (half - r), 0.0f), qy = std::max(cy - (half - r), 0.0f);
  if (std::hypot(qx, qy) > r) return {0, 0, 0, 0};

  // Night floor in stone tiles.
  const float tile = 0.125f;
  const float tx = std::fmod(x, tile) / tile, ty = std::fmod(y, tile) / tile;
  const bool joint = tx < 0.06f || ty < 0.06f;
  const float shade = ((static_cast<int>(x / tile) + static_cast<int>(y / tile)) % 2) ? 0.03f : 0.0f;
  Rgba c = joint ? Rgba{0.09f, 0.10f, 0.16f, 1} : Rgba{0.16f + shade, 0.18f + shade, 0.27f + shade, 1};

  // The guard at the upper left, looking down to the right: a cone of 50
  // degrees, bright near the guard, fading with distance.
  const float gx = 0.24f, gy = 0.26f;
  const float dx = x - gx, dy = y - gy;
  const float dist = std::hypot(dx, dy);
  const float look = std::atan2(0.50f, 0.60f);
  float off = std::atan2(dy, dx) - look;
  off = std::fabs(std::remainder(off, 2 * 3.14159265f));
  const float inCone = (1 - Smooth(0.40f, 0.45f, off)) * (1 - Smooth(0.62f, 0.70f, dist));
  c = Over(c, {1.0f, 0.86f, 0.35f, 0.55f * inCone * (1 - 0.6f * dist)});
  // The guard: a red dot with a dark rim.
  c = Over(c, {0.10f, 0.05f, 0.06f, 1 - Smooth(0.070f, 0.078f, dist)});
  c = Over(c, {0.86f, 0.22f, 0.20f, 1 - Smooth(0.052f, 0.060f, dist)});

  // The player at the lower left, outside the cone: a green ring round a
  // light figure seen from above (head over shoulders).
  const float px = x - 0.30f, py = y - 0.72f;
  const float pd = std::hypot(px, py);
  c = Over(c, {0.10f, 0.95f, 0.45f, Smooth(0.085f, 0.095f, pd) * (1 - Smooth(0.115f, 0.125f, pd))});
  const float shoulders = std::hypot(px / 1.6f, py);
  c = Over(c, {0.12f, 0.14f, 0.20f, 1 - Smooth(0.040f, 0.046f, shoulders)});
  c = Over(c, {0.93f, 0.90f, 0.82f, 1 - Smooth(0.030f, 0.036f, pd)});
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: icon <out.png> [size]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "icon: the size must be 16 to 1024 pixels\n");
    return 2;
  }
  // Four by four samples per pixel smooth every edge.
  constexpr int kSamples = 4;
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = Paint((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      unsigned char* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      auto channel = [&](float premultiplied) {
        return static_cast<unsigned char>(std::lround(std::clamp(a > 0 ? premultiplied / a : 0.0f, 0.0f, 1.0f) * 255));
      };
      out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
      out[3] = static_cast<unsigned char>(std::lround(a / (kSamples * kSamples) * 255));
    }
  }
  if (!stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4)) {
    std::fprintf(stderr, "%s: cannot write the file\n", argv[1]);
    return 1;
  }
  return 0;
}
