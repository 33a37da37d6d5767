// clear_share: how much of a frame shows the game camera's clear colour,
// that is, nothing at all.
//
//   clear_share FRAME.png...      one line per frame: the share in percent
//
// A pixel counts when each channel lies within 1 of the clear colour
// (the default background of engine::Camera, as an 8-bit PNG stores it).
// Exit status 2 when a frame cannot be read.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <stb/stb_image.h>

#include "engine/render/Camera.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: clear_share FRAME.png...\n");
    return 2;
  }
  const engine::Color clear = engine::Camera().backgroundColor;
  const int want[3] = {static_cast<int>(std::lround(clear.r * 255)), static_cast<int>(std::lround(clear.g * 255)),
                       static_cast<int>(std::lround(clear.b * 255))};
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[i], &w, &h, &n, 3);
    if (!px) {
      std::fprintf(stderr, "%s: cannot read the picture\n", argv[i]);
      status = 2;
      continue;
    }
    long long hits = 0;
    const long long total = static_cast<long long>(w) * h;
    for (long long k = 0; k < total; ++k) {
      const unsigned char* p = px + k * 3;
      if (std::abs(p[0] - want[0]) <= 1 && std::abs(p[1] - want[1]) <= 1 && std::abs(p[2] - want[2]) <= 1) ++hits;
    }
    stbi_image_free(px);
    std::printf("%s %dx%d %.2f\n", argv[i], w, h, total > 0 ? 100.0 * static_cast<double>(hits) / total : 0.0);
  }
  return status;
}
