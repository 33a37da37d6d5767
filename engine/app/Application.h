#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Window;

struct AppOptions {
  bool headless = false;     // null video and audio, fixed time step
  int frames = -1;           // run this many frames, then exit (-1: until closed)
  std::string screenshot;    // write a PNG of the last frame, then exit
  int width = 540, height = 960;
  std::string dataDir;       // the read-only data folder
  float fixedFrameStep = 1.0f / 60.0f;  // frame length of headless runs
  // The random generator's seed: --seed's, else (seedGiven false) one drawn
  // from the system's entropy when the run starts, except for recordings
  // and replays, which keep theirs.
  uint64_t seed = 1;
  bool seedGiven = false;
  bool help = false;     // --help: print the usage and exit
  bool version = false;  // --version: print the version and exit
  bool fixedStep = false;    // force the fixed frame length in a window too
  bool gles = false;         // an OpenGL ES 3.0 context instead of desktop GL 3.3
  bool frameStats = false;   // log the frames' own time (mean, slowest) every 600 frames
  // A session's input written to (record) or played back from (replay) this
  // file; either one runs on the fixed frame length.
  std::string record;
  std::string replay;
  // A replay on the player's own store (its progress and settings stay
  // changed after it), not on a store of its own.
  bool replayOnOwnStore = false;
  // Free settings for the program on top (--set key=value), e.g. switches
  // for development.
  std::map<std::string, std::string> settings;
};

// The desktop program: a window (or none, headless), the frame loop driving
// the Runtime, the mouse and touch as the primary pointer, the keyboard and
// game controllers (the left stick as Input's stick; the pad's arrows, start,
// B or back and A as the arrow keys, Escape, Back and Return), F11 and
// Alt+Enter for the full screen, and the pause calls (minimised, focus lost,
// closing).
class Application {
 public:
  // Parses the command line; false (with `error`) on a bad flag.
  static bool ParseArgs(int argc, char** argv, AppOptions& out, std::string& error);
  static std::string Usage();

  explicit Application(AppOptions options);
  ~Application();

  // Draws one frame into the current GL context (width, height in pixels).
  // Without one the application draws its splash.
  using RenderHook = std::function<void(Runtime&, int width, int height)>;
  void SetRenderHook(RenderHook hook) { render_ = std::move(hook); }
  // Called once GL is up (or headless without GL), before the first frame.
  using BootHook = std::function<void(Runtime&)>;

  // Called every frame after the window's events and before the frame runs,
  // with the frame's number from 1 (only for frames that run): a recorder
  // reads engine::Input here, a replay feeds it.
  using FrameInputHook = std::function<void(Runtime&, int frame)>;
  void SetFrameInputHook(FrameInputHook hook) { frameInput_ = std::move(hook); }
  // Called once when the run is over (after the closing pause), while the
  // Runtime and its scenes still live.
  using EndHook = std::function<void(Runtime&)>;
  void SetEndHook(EndHook hook) { end_ = std::move(hook); }
  // Asked when the window is to close (its close button, the desktop's
  // quit): true lets it close, false keeps it open. None: it closes.
  using CloseRequestHook = std::function<bool(Runtime&)>;
  void SetCloseRequestHook(CloseRequestHook hook) { closeRequest_ = std::move(hook); }
  // Whether the window's mouse, touch and keys reach engine::Input (on by
  // default); a replay turns them off so nobody's hand changes it.
  void SetDeviceInput(bool on) { deviceInput_ = on; }

  // Runs until the window closes or the frame count is reached; the exit
  // code: 0, or 1 when the run failed (RunFailure: a headless run then ends
  // after that frame, a window shows the reason) or a screenshot failed.
  //
  // In a page (a web build not headless) the browser runs the frames: Run
  // returns 0 after the boot and ContinuesInBrowser() is then true; the
  // Application must outlive the call, and the page's hiding pauses it.
  int Run(const BootHook& boot);
  bool ContinuesInBrowser() const { return continuesInBrowser_; }
  // The page or app was hidden (or shown again): pauses at once, as losing
  // the focus does, since a hidden page runs no frame to notice it in.
  void SetHidden(bool hidden);
  const AppOptions& Options() const { return options_; }
  // The seed this run draws from once Run has begun (see AppOptions::seed).
  uint64_t Seed() const { return options_.seed; }
  bool HasGl() const;

 private:
  struct Loop;
  // One frame of the loop; false once the run is over.
  bool Frame();
  int Finish();
  void PumpEvents(Runtime& rt, bool& quit);
#ifdef __EMSCRIPTEN__
  void WatchPage();
  static void PageHidden(Application* app, int hidden);
#endif
  void SetPaused(Runtime& rt, bool paused);
  bool Capture(const std::string& path);
  // Game controllers: opened as they are plugged in, their buttons fed as keys.
  void OpenController(int deviceIndex);
  void CloseController(int instanceId);
  static int ControllerKey(int button);

  AppOptions options_;
  RenderHook render_;
  FrameInputHook frameInput_;
  EndHook end_;
  CloseRequestHook closeRequest_;
  bool deviceInput_ = true;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Loop> loop_;
  bool continuesInBrowser_ = false;
  bool paused_ = false;
  bool hidden_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  std::vector<void*> controllers_;  // SDL game controllers
};

}  // namespace engine
