#include "engine/app/Window.h"

#include <SDL.h>
#include "engine/render/Gl.h"
#include <stb/stb_image_write.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps the GL driver loaded for the rest of the process once a context has
// been made: a later window does not load it again, and memory the driver
// still holds at exit stays its own instead of looking lost once SDL has
// unloaded the driver's library.
void KeepGlDriverLoaded() {
#ifndef __EMSCRIPTEN__
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string_view::npos || name.find("libgallium") != std::string_view::npos)
          static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

Window::~Window() { Destroy(); }

bool Window::Create(int width, int height, const std::string& title, bool offscreen, std::string* error,
                    bool es) {
  Destroy();
#ifdef __EMSCRIPTEN__
  es = true;  // WebGL2
  offscreen = false;
#endif
  offscreen_ = offscreen;
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("video could not start: ") + SDL_GetError();
      return false;
    }
    ownsVideo_ = true;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  // An ES context comes from EGL, which every ES driver has.
  if (es) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    if (error) *error = std::string("window could not be made: ") + SDL_GetError();
    Destroy();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error)
      *error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context could not be made: " + SDL_GetError();
    Destroy();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  KeepGlDriverLoaded();
#ifndef __EMSCRIPTEN__
  if (es != gl::IsEs() || epoxy_gl_version() < (es ? 30 : 33)) {
    if (error)
      *error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " or newer is needed, found " +
               (gl::IsEs() ? "OpenGL ES " : "OpenGL ") + std::to_string(epoxy_gl_version());
    Destroy();
    return false;
  }
#endif
  es_ = es;
  return true;
}

void Window::Destroy() {
  if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
  fence_ = nullptr;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void Window::Swap() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  if (offscreen_) PaceOffscreenFrame();
}

void Window::PaceOffscreenFrame() {
  // Nothing shows an offscreen frame, so its swap never waits and the driver
  // would queue frame after frame. Each frame waits instead until the one
  // before it has been drawn: at most one frame is in flight.
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence_) {
    constexpr GLuint64 kTimeoutNs = 2'000'000'000;
    glClientWaitSync(static_cast<GLsync>(fence_), GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
    glDeleteSync(static_cast<GLsync>(fence_));
  }
  fence_ = drawn;
}

void Window::SetVsync(bool on) {
#ifdef __EMSCRIPTEN__
  (void)on;  // the browser paces its frames to the display
#else
  SDL_GL_SetSwapInterval(on ? 1 : 0);
#endif
}

void Window::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

float Window::Dpi() const {
#ifdef __EMSCRIPTEN__
  // A CSS pixel is a 96th of an inch; the device has ratio pixels to it.
  return static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
#endif
  float ddpi = 0;
  if (window_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    return ddpi;
  return 160.0f;
}

bool Window::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) const {
  if (!context_ || w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom-up; flip to top-down.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + y * row;
    uint8_t* b = rgba.data() + (h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return glGetError() == GL_NO_ERROR;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  if (rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

bool Window::ToggleFullscreen() {
  SDL_Window* w = window_;
  if (!w || offscreen_) return false;
  const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("Could not change the full screen: ") + SDL_GetError());
    return full;
  }
  return !full;
}

}  // namespace engine
