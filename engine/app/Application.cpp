#include "engine/app/Application.h"

#include <SDL.h>
#include "engine/render/Gl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/app/FailureScreen.h"
#include "engine/app/RunFailure.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/SplashRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"

namespace engine {
static_assert(Input::Key::Return == SDLK_RETURN && Input::Key::Escape == SDLK_ESCAPE && Input::Key::F11 == SDLK_F11 &&
              Input::Key::Right == SDLK_RIGHT && Input::Key::Left == SDLK_LEFT && Input::Key::Down == SDLK_DOWN &&
              Input::Key::Up == SDLK_UP && Input::Key::Back == SDLK_AC_BACK);
namespace {
bool ParseInt(const char* s, int& out) {
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string Application::Usage() {
  return "options:\n"
         "  --help              print this and exit\n"
         "  --version           print the version and exit\n"
         "  --headless          no window and no sound, fixed time step\n"
         "  --frames N          run N frames, then exit\n"
         "  --screenshot FILE   write a PNG of the last frame and exit\n"
         "  --size WxH          window size in pixels (default 540x960)\n"
         "  --data DIR          read-only data folder\n"
         "  --seed N            seed of the random generator (default: drawn at start)\n"
         "  --fixed-step        fixed frame length in a window too\n"
         "  --gles              draw through OpenGL ES 3.0 (as phones and browsers do)\n"
         "  --frame-stats       log the time of the frames' own work every 600 frames\n"
         "  --set KEY=VALUE     a setting for the game (may repeat)\n"
         "  --record FILE       write the session's input to FILE (fixed frame length)\n"
         "  --replay FILE       play a recorded session back (its seed, size, frames and settings)\n"
         "  --replay-on-store   the replay plays on the player's own store, which keeps its progress\n";
}

bool Application::ParseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
  bool framesGiven = false, sizeGiven = false, seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto need = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--replay-on-store") {
      o.replayOnOwnStore = true;
    } else if (a == "--frames") {
      const char* v = need("a number");
      if (!v || !ParseInt(v, o.frames) || o.frames < 1) {
        if (error.empty()) error = "--frames needs a whole number above 0";
        return false;
      }
      framesGiven = true;
    } else if (a == "--screenshot") {
      const char* v = need("a file name");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--size") {
      const char* v = need("WIDTHxHEIGHT");
      if (!v) return false;
      const std::string s = v;
      const size_t x = s.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), w) || !ParseInt(s.substr(x + 1).c_str(), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, such as 540x960";
        return false;
      }
      o.width = w, o.height = h;
      sizeGiven = true;
    } else if (a == "--data") {
      const char* v = need("a folder");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--seed") {
      const char* v = need("a number");
      int s = 0;
      if (!v || !ParseInt(v, s)) {
        if (error.empty()) error = "--seed needs a whole number";
        return false;
      }
      o.seed = static_cast<uint64_t>(s);
      o.seedGiven = seedGiven = true;
    } else if (a == "--set") {
      const char* v = need("KEY=VALUE");
      if (!v) return false;
      const std::string kv = v;
      const size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE";
        return false;
      }
      o.settings[kv.substr(0, eq)] = kv.substr(eq + 1);
    } else if (a == "--record" || a == "--replay") {
      const char* v = need("a file name");
      if (!v) return false;
      (a == "--record" ? o.record : o.replay) = v;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.replayOnOwnStore && o.replay.empty()) {
    error = "--replay-on-store needs --replay";
    return false;
  }
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  if (!o.replay.empty() && (framesGiven || sizeGiven || seedGiven || !o.settings.empty())) {
    error = "--replay takes the frames, the size, the seed and the --set settings from its recording";
    return false;
  }
  // A recorded session must run the same frames when it is played back.
  if (!o.record.empty() || !o.replay.empty()) o.fixedStep = true;
  return true;
}

// What the frame loop keeps from one frame to the next. It lives on the heap:
// in a page the loop goes on after Run has returned.
struct Application::Loop {
  Runtime rt;
  SplashRenderer splash;
  const RunFailure* failure = nullptr;
  bool failureShown = false;
  bool fixed = false;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  int frame = 0;
  int exitCode = 0;
  // --frame-stats: the frames' own time since the last report.
  double statsSum = 0, statsMax = 0;
  int statsFrames = 0;
};

Application::Application(AppOptions options) : options_(std::move(options)) {}
Application::~Application() {
  loop_.reset();
  for (void* pad : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  controllers_.clear();
  window_.reset();
  SDL_Quit();
}

bool Application::HasGl() const { return window_ && window_->IsOpen(); }

void Application::SetPaused(Runtime& rt, bool paused) {
  // Called every frame with the current state, so only a change may reach the runtime and the
  // preferences.
  if (paused_ == paused) return;
  paused_ = paused;
  rt.SendApplicationPause(paused);
  if (paused) Preferences::SaveIfChanged();
}

void Application::PumpEvents(Runtime& rt, bool& quit) {
  SDL_Event e;
  int w = 0, h = 0;
  if (window_) window_->DrawableSize(w, h);
  // SDL's window coordinates may differ from drawable pixels (high density).
  int ww = w, wh = h;
  if (window_ && window_->Handle()) SDL_GetWindowSize(window_->Handle(), &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(w) / ww : 1, sy = wh > 0 ? static_cast<float>(h) / wh : 1;
  auto toScreen = [&](float x, float y) { return Vec2(x * sx, h - y * sy); };
  while (SDL_PollEvent(&e)) {
    if (!deviceInput_) {
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          continue;
        default:
          break;
      }
    }
    switch (e.type) {
      case SDL_QUIT:
        // The program on top may keep the window open (to warn first).
        if (!closeRequest_ || closeRequest_(rt)) quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::OnPointerPress(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::OnPointerRelease(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::OnPointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        Input::OnPointerPress(Vec2(e.tfinger.x * w, h - e.tfinger.y * h));
        break;
      case SDL_FINGERMOTION:
        Input::OnPointerMove(Vec2(e.tfinger.x * w, h - e.tfinger.y * h));
        break;
      case SDL_FINGERUP:
        Input::OnPointerRelease(Vec2(e.tfinger.x * w, h - e.tfinger.y * h));
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // The window's own keys: F11 and Alt+Enter switch the full screen.
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          if (window_) window_->ToggleFullscreen();
          break;
        }
        Input::OnKeyPress(e.key.keysym.sym);
        break;
      case SDL_KEYUP:
        Input::OnKeyRelease(e.key.keysym.sym);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          Vec2 stick = Input::Stick();
          const float v = static_cast<float>(e.caxis.value) / 32767.0f;
          if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick.x = v;
          else
            stick.y = -v;  // the controller's y grows downwards
          Input::OnStickMove(stick);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // The pad's buttons as the keys they stand for.
        if (const int key = ControllerKey(e.cbutton.button); key != 0) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN)
            Input::OnKeyPress(key);
          else
            Input::OnKeyRelease(key);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
          Input::OnWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  if (!window_ || window_->IsOffscreen()) return;
  SetPaused(rt, minimized_ || !focused_ || hidden_);
}

void Application::SetHidden(bool hidden) {
  hidden_ = hidden;
  // A hidden page runs no frames until it is shown again, so the pause (and
  // the save it leads to) happens here and now, not at the next frame.
  if (loop_) SetPaused(loop_->rt, minimized_ || !focused_ || hidden_);
}

int Application::ControllerKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Input::Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Input::Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Input::Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Input::Key::Right;
    case SDL_CONTROLLER_BUTTON_START:
      return Input::Key::Escape;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Input::Key::Back;
    case SDL_CONTROLLER_BUTTON_A:
      return Input::Key::Return;
    default:
      return 0;
  }
}

void Application::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("Could not open the game controller: ") + SDL_GetError());
    return;
  }
  controllers_.push_back(pad);
  Log::Info(std::string("Game controller: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
}

void Application::CloseController(int instanceId) {
  for (size_t i = 0; i < controllers_.size(); ++i) {
    auto* pad = static_cast<SDL_GameController*>(controllers_[i]);
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId) continue;
    SDL_GameControllerClose(pad);
    controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
    Input::OnStickMove(Vec2(0));
    return;
  }
}

bool Application::Capture(const std::string& path) {
  if (!HasGl()) {
    Log::Error("No frame to capture: there is no GL context");
    return false;
  }
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  std::vector<uint8_t> rgba;
  if (!window_->ReadPixels(w, h, rgba) || !WritePng(path, w, h, rgba)) {
    Log::Error("Could not write the screenshot " + path);
    return false;
  }
  Log::Info("Screenshot written: " + path);
  return true;
}

namespace {
// The signal that asked the run to end (0: none yet).
volatile std::sig_atomic_t g_endSignal = 0;
extern "C" void OnEndSignal(int signal) { g_endSignal = signal; }

// While it lives, SIGTERM, SIGHUP and SIGINT end the run as closing the
// window does (the loop stops after its frame and the app pauses, so what
// saves on pause saves), instead of killing the process mid-session.
class EndSignals {
 public:
  EndSignals() {
    g_endSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
  }
  ~EndSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
  std::array<struct sigaction, 3> previous_{};
};
}  // namespace

int Application::Run(const BootHook& boot) {
  // Before the window's library starts, which then leaves these alone.
  const EndSignals endSignals;
  if (!options_.dataDir.empty()) Storage::SetDataFolder(options_.dataDir);
  // Read once now, so pausing and closing only ever write.
  Preferences::Load();
  if (options_.headless) {
    // Headless runs never open a sound device; a screenshot uses a GL
    // context without a display.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  const bool wantGl = !options_.headless || !options_.screenshot.empty();
  if (wantGl) {
    window_ = std::make_unique<Window>();
    std::string error;
    const bool offscreen = options_.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
    int width = options_.width, height = options_.height;
#ifdef __EMSCRIPTEN__
    // The page lays the canvas out; the window takes its size (CSS pixels).
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 16 &&
        cssH >= 16)
      width = static_cast<int>(cssW), height = static_cast<int>(cssH);
#endif
    if (!window_->Create(width, height, "Ombrel", offscreen, &error, options_.gles)) {
      Log::Error("Could not open the window: " + error);
      return 1;
    }
    window_->SetVsync(options_.headless ? false : true);
    // A game controller steers beside the mouse and the keys; the ones
    // plugged in now arrive as added devices with the first events.
    if (!offscreen && !SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Warning(std::string("No game controllers: ") + SDL_GetError());
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    Screen::Set(w, h, window_->Dpi());
  } else {
    Screen::Set(options_.width, options_.height, 160);
  }

  // A plain run draws differently each time; a recording (and so its
  // replay) keeps the seed it was given or 1.
  if (!options_.seedGiven && options_.record.empty() && options_.replay.empty()) {
    std::random_device entropy;
    options_.seed = (static_cast<uint64_t>(entropy()) << 32 | entropy()) & 0x7fffffff;
    Log::Info("Random seed " + std::to_string(options_.seed) + " (--seed " + std::to_string(options_.seed) +
              " draws the same)");
  }
  loop_ = std::make_unique<Loop>();
  Loop& l = *loop_;
  {
    const CurrentRuntime current(l.rt);
    Random::Seed(options_.seed);
    if (boot) boot(l.rt);
  }
  l.failure = &l.rt.GetSystem<RunFailure>();
  l.fixed = options_.headless || options_.fixedStep;
  l.last = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  if (!options_.headless) {
    // In a page the browser runs the frames; this returns at once and the
    // application lives on with the page.
    WatchPage();
    continuesInBrowser_ = true;
    emscripten_set_main_loop_arg([](void* app) { static_cast<Application*>(app)->Frame(); }, this, 0, 0);
    return 0;
  }
#endif
  while (Frame()) {
  }
  return Finish();
}

bool Application::Frame() {
  Loop& l = *loop_;
  Runtime& rt = l.rt;
  // The frame's events feed this Runtime's input.
  const CurrentRuntime current(rt);
  const int frame = ++l.frame;
  bool quit = false;
  Input::BeginFrame();
  if (window_) PumpEvents(rt, quit);
  if (g_endSignal != 0) {
    Log::Info("Ending the run on signal " + std::to_string(static_cast<int>(g_endSignal)));
    quit = true;
  }
  if (quit) return false;
  if (frameInput_) frameInput_(rt, frame);
  float dt = options_.fixedFrameStep;
  const auto now = std::chrono::steady_clock::now();
  if (!l.fixed) dt = std::chrono::duration<float>(now - l.last).count();
  l.last = now;
  if (window_) {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    Screen::Set(w, h, 0);
#ifdef __EMSCRIPTEN__
    // The page's safe area, in device pixels: top, right, bottom, left.
    int in[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
      in[i] = EM_ASM_INT({ return Module.safeInsets ? (Module.safeInsets()[$0] | 0) : 0; }, i);
    Screen::SetSafeInsets({in[3], in[2], in[1], in[0]});
#endif
  }
  rt.Step(dt);
  // A run that cannot go on: headless, it ends after this frame; in a
  // window, the reason stays on screen until the window is closed.
  const bool failedNow = l.failure->HasFailed();
  if (failedNow) {
    l.exitCode = 1;
    if (!options_.headless && !l.failureShown) FailureScreen::Show(rt, l.failure->Reason());
    l.failureShown = true;
  }
  if (HasGl()) {
    if (render_)
      render_(rt, Screen::Width(), Screen::Height());
    else
      l.splash.Draw(Screen::Width(), Screen::Height(), static_cast<float>(Time::TimeSinceStart()));
  }
  const bool lastFrame = options_.frames > 0 && frame >= options_.frames;
  if (!options_.screenshot.empty() && (lastFrame || (options_.frames < 0 && frame >= 3))) {
    if (!Capture(options_.screenshot)) l.exitCode = 1;
    quit = true;
  }
  if (HasGl()) window_->Swap();
  if (lastFrame || (failedNow && options_.headless)) quit = true;
  const double workMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count();
  if (options_.frameStats) {
    l.statsSum += workMs;
    l.statsMax = std::max(l.statsMax, workMs);
    if (++l.statsFrames == 600) {
      char line[128];
      std::snprintf(line, sizeof line, "Frame time over 600 frames: mean %.3f ms, slowest %.3f ms",
                    l.statsSum / l.statsFrames, l.statsMax);
      Log::Info(line);
      l.statsSum = l.statsMax = 0;
      l.statsFrames = 0;
    }
  }
#ifdef __EMSCRIPTEN__
  if (continuesInBrowser_) {
    // The browser paces the frames; the page keeps the time each one took.
    EM_ASM({ if (Module.onFrame) Module.onFrame($0); }, workMs);
    return true;
  }
#endif
  // Frame pacing for a target frame rate (windowed only).
  // Without a target the loop still rests between frames, in case the
  // display does not pace buffer swaps. On the fixed frame length a window
  // keeps to it, so its game time runs no faster than the clock.
  const int target = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 120;
  if (!options_.headless) {
    const auto budget = std::chrono::duration<double>(l.fixed ? options_.fixedFrameStep : 1.0 / target);
    const auto spent = std::chrono::steady_clock::now() - now;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  return !quit;
}

int Application::Finish() {
  Loop& l = *loop_;
  const CurrentRuntime current(l.rt);
  // Closing counts as pausing, so whatever saves on pause saves on quit.
  SetPaused(l.rt, true);
  if (end_) end_(l.rt);
  return l.exitCode;
}

#ifdef __EMSCRIPTEN__
void Application::WatchPage() {
  emscripten_set_visibilitychange_callback(
      this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* app) -> EM_BOOL {
        static_cast<Application*>(app)->SetHidden(e->hidden != 0);
        return false;
      });
  // Leaving the page (closing the tab, going back, a phone's app switch)
  // may come without a visibility change first.
  EM_ASM(
      {
        window.addEventListener('pagehide', function() { dynCall('vii', $0, [ $1, 1 ]); });
        window.addEventListener('pageshow', function(e) {
          if (e.persisted) dynCall('vii', $0, [ $1, 0 ]);
        });
      },
      &Application::PageHidden, this);
}

void Application::PageHidden(Application* app, int hidden) { app->SetHidden(hidden != 0); }
#endif

}  // namespace engine
