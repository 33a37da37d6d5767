#pragma once

namespace engine {

// A minimal GL drawing used before anything else draws: a dark field with a
// slowly pulsing square, so a frame is visibly alive.
class SplashRenderer {
 public:
  SplashRenderer() = default;
  ~SplashRenderer();
  SplashRenderer(const SplashRenderer&) = delete;
  SplashRenderer& operator=(const SplashRenderer&) = delete;
  // Draws into the current GL context's back buffer; `t` is seconds.
  void Draw(int width, int height, float t);

 private:
  bool Init();
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int pulseLoc_ = -1, aspectLoc_ = -1;
  bool failed_ = false;
};

}  // namespace engine
