#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// An SDL window with an OpenGL 3.3 core context (through libepoxy), or with
// `es` an OpenGL ES 3.0 one (what phones have; in a page always, WebGL2). With
// `offscreen` it uses SDL's offscreen video driver: a real GL context and
// frame buffer without any display, for headless screenshots and tests;
// there every Swap waits until the frame before has been drawn, so frames
// never pile up in the driver and memory stays flat.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (with `error` set) when no window or context could be made.
  bool Create(int width, int height, const std::string& title, bool offscreen, std::string* error,
              bool es = false);
  void Destroy();
  bool IsOpen() const { return window_ != nullptr; }
  bool IsOffscreen() const { return offscreen_; }
  bool IsEs() const { return es_; }
  void Swap();
  void SetVsync(bool on);
  // Between a window and the whole screen (at the desktop's resolution);
  // nothing for an offscreen one. Whether it is on the whole screen now.
  bool ToggleFullscreen();
  // Size of the GL drawable in pixels.
  void DrawableSize(int& w, int& h) const;
  float Dpi() const;
  // The current back buffer as RGBA rows, top row first.
  bool ReadPixels(int w, int h, std::vector<uint8_t>& rgba) const;
  SDL_Window* Handle() const { return window_; }

 private:
  void PaceOffscreenFrame();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* fence_ = nullptr;  // the last offscreen frame's GL fence
  bool offscreen_ = false;
  bool es_ = false;
  bool ownsVideo_ = false;
};

// Writes RGBA rows (top row first) as a PNG file.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace engine
