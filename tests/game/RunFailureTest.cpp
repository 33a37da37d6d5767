// Runs of the real program (in this process) whose content is missing or
// broken: a headless run ends with status 1 after saying why, a windowed run
// shows why on screen; and the development settings refuse what they cannot
// take.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FailureScreen.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "boot/GameBoot.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"

namespace fs = std::filesystem;

namespace {

// Adds one to a caller's int at each Update. There is no null check, so frames must be set before
// the first Update, and the int must outlive the run.
class FrameCounter : public engine::Component {
 public:
  int* frames = nullptr;
  void Update() override { ++*frames; }
};

// Gives each test a small data folder of its own under the system's temp folder: a config, one
// chapter of two levels and the two level files. A test then damages one piece and calls Run.
class RunFailureTest : public ::testing::Test {
 protected:
  fs::path dir;
  engine::LogCapture log;

  void SetUp() override {
    // The process id and the test name keep test processes that run at the same time out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("run_failure_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The persistent folder lies inside dir, so the one remove_all in TearDown takes saves and
    // content together.
    engine::Storage::SetPersistentFolder(dir / "user");
    Write("Config/app.json",
          R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app", "socialAppId": "1",)"
          R"( "securePrefsKey": "fail test key 01", "securePrefsSerializeKey": "fail test key 02"})");
    Write("Chapters/main.json", R"({"chapters": [{"levelType": "main", "levelCount": 2}]})");
    Write("Levels/main/level_1.txt", "");  // an empty level is a valid one
    Write("Levels/main/level_2.txt", "");
  }
  // Puts back process-wide settings that would otherwise leak into later tests. Preferences reload
  // only after both folders are reset, so they no longer look into the folder about to be deleted.
  void TearDown() override {
    Ombrel::DevSwitches::alarmAfterSeconds = -1;
    engine::Storage::SetDataFolder({});
    engine::Storage::SetPersistentFolder({});
    engine::Preferences::Reload();
    engine::Log::SetStderr(true);
    engine::Screen::Set(540, 960, 160);  // a windowed run sized the screen to its window
    fs::remove_all(dir);
  }
  // ASSERT_TRUE leaves only this helper when a write fails. The failure is recorded, but the
  // calling test goes on.
  void Write(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, text));
  }
  // Runs the program as main does, on `level`; the exit status and the
  // frames it ran.
  std::pair<int, int> Run(engine::AppOptions options, Ombrel::LevelChoice level = {}) {
    options.dataDir = dir.string();
    engine::Log::SetStderr(false);
    int frames = 0;
    Ombrel::BootOptions bootOptions;
    std::string error;
    // This is EXPECT and not ASSERT because the function returns a value, and the ASSERT macros
    // work only in functions returning void.
    EXPECT_TRUE(Ombrel::BootOptions::FromProgram(options, bootOptions, error)) << error;
    // Set after FromProgram has filled bootOptions, so the caller's choice is the one that stands.
    bootOptions.level = std::move(level);
    Ombrel::GameBoot boot(std::move(bootOptions));
    engine::Application app(options);
    // The callback holds references to boot and frames. Both are declared before app, so they are
    // destroyed after it.
    const int code = app.Run([&](engine::Runtime& rt) {
      boot.Boot(rt);
      rt.CreateObject("Counter")->AddComponent<FrameCounter>()->frames = &frames;
    });
    return {code, frames};
  }
  static engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    // An upper limit that tells the outcomes apart: a good run uses all 300 frames, a failing one
    // must stop long before.
    o.frames = 300;
    return o;
  }
};

}  // namespace

TEST_F(RunFailureTest, AHeadlessRunThatCannotBuildItsLevelEndsWithAFailureStatus) {
  struct Case {
    const char* what;
    // Runs after SetUp has written good content, so each row breaks exactly one thing, or nothing.
    std::function<void()> spoil;
    const char* inError;  // null: the run succeeds
    int64_t level = 0;    // 0: the normal start
  };
  const Case cases[] = {
      {"nothing wrong", [] {}, nullptr},
      {"a missing level file", [&] { fs::remove(dir / "Levels/main/level_1.txt"); },
       "Level main 1 could not be built: Could not find file"},
      {"a broken level file", [&] { Write("Levels/main/level_1.txt", "\x05Grou"); },
       "Level main 1 could not be built"},
      {"no chapter", [&] { fs::remove(dir / "Chapters/main.json"); }, "The level catalogue could not be read"},
      {"a level beyond the chapter", [] {}, "Level main 7 could not be built", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp once and will call TearDown once more at the end. The
    // extra calls work because SetUp empties the folder first, and removing a folder that is gone
    // does nothing.
    SetUp();
    c.spoil();
    // Drops messages of the earlier rows, so an error found below belongs to this row.
    log.Clear();
    const auto [code, frames] =
        Run(Headless(), c.level > 0 ? Ombrel::LevelChoice::Shipped(c.level) : Ombrel::LevelChoice::Normal());
    if (!c.inError) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(frames, 300);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Level main 1 is ready"));
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_LT(frames, 10);  // it ends after the failing frame, not after all of them
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.inError));
    }
    TearDown();
  }
}

// A windowed run keeps going and shows the reason over the game.
TEST_F(RunFailureTest, AWindowedRunShowsWhyOnScreen) {
  fs::remove(dir / "Levels/main/level_1.txt");
  // The window is made offscreen when there is no display.
  std::optional<std::string> display, wayland;
  // The values are copied into strings because the pointer from getenv may not survive unsetenv.
  // An empty optional means the variable was not set and must stay so.
  if (const char* d = std::getenv("DISPLAY")) display = d;
  if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  engine::AppOptions options;
  options.frames = 6;
  options.fixedStep = true;
  options.width = 270, options.height = 480;
  options.screenshot = (dir / "shot.png").string();
  const auto [code, frames] = Run(options);
  // Restored before any check, since the skip below returns at once and would leave later tests
  // without a display.
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
  if (log.Contains("Could not open the window")) GTEST_SKIP() << "no offscreen GL here";
  EXPECT_EQ(code, 1);
  // Unlike the headless run, this one uses all its frames and still ends with status 1.
  EXPECT_EQ(frames, 6);
  int w = 0, h = 0, n = 0;
  // The last argument forces four channels, so a pixel is 4 bytes whatever n reports.
  unsigned char* px = stbi_load(options.screenshot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  // Address of a pixel's red byte. In an image 270 wide, (3, 3) is at (3 * 270 + 3) * 4 = 3252.
  auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
  // The dark backdrop covers the screen; light text runs across the middle.
  EXPECT_LT(at(3, 3)[0], 50);
  EXPECT_LT(at(w - 4, h - 4)[0], 50);
  // Counts bright pixels in the middle third, rows 160 to 319 of 480. A bare backdrop would give
  // none, so this shows that text was drawn.
  int lit = 0;
  for (int y = h / 3; y < 2 * h / 3; ++y)
    for (int x = 0; x < w; ++x) lit += at(x, y)[0] > 150;
  EXPECT_GT(lit, 100);
  stbi_image_free(px);
}

TEST(FailureScreenTest, ReasonsAreWrappedAtSpacesAndLongPathsCut) {
  struct Case {
    const char* in;
    size_t columns;
    const char* out;
  };
  // A word that fits is never split: with 9 columns "one two" takes 7, and adding "three" would
  // need 13. In "/a/b/c/d/e/f/g/h" with 8 columns the last slash within reach is the seventh
  // character, so the first piece is "/a/b/c/". The piece "to/level_1" fills all 10 columns
  // although it has an early slash.
  const Case cases[] = {
      {"short", 10, "short"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"  spaced   out  ", 20, "spaced out"},
      // A path longer than a line is cut after a separator, nothing lost.
      {"a '/very/long/path/to/level_1.txt' b", 10, "a\n'/very/\nlong/path/\nto/level_1\n.txt' b"},
      {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
      {"see /a/b/c/d/e/f/g/h", 8, "see\n/a/b/c/\nd/e/f/g/\nh"},
      {"kept\nbreaks here", 40, "kept\nbreaks here"},
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FailureScreen::Wrap(c.in, c.columns), c.out) << c.in;
}

TEST(DevSwitchesTest, SettingsTakeOnlyWholeValuesInRange) {
  struct Case {
    const char* key;
    const char* value;
    bool ok;
  };
  // The rows sit on the limits: 1000000 is the highest level taken and 1000001 is refused, and the
  // twenty-digit number does not even fit in int64_t. For the alarm, zero is valid, but negative
  // and non-finite numbers are not. "volume" is an unknown key.
  const Case cases[] = {
      {"level", "3", true},          {"level", "1000000", true},    {"level", "0", false},
      {"level", "-2", false},        {"level", "1.5", false},       {"level", "abc", false},
      {"level", "1e300", false},     {"level", "3x", false},        {"level", "", false},
      {"level", "99999999999999999999", false},                     {"level", "1000001", false},
      {"alarm", "2.5", true},        {"alarm", "0", true},          {"alarm", "-1", false},
      {"alarm", "1e300", false},     {"alarm", "nan", false},       {"alarm", "inf", false},
      {"alarm", " 2", false},        {"alarm", "2s", false},        {"volume", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Starts each row from a known value, so the check for -1 below shows that a refused setting
    // wrote nothing.
    Ombrel::DevSwitches::alarmAfterSeconds = -1;
    std::string error;
    int64_t level = 0;
    // The level is the boot's: read by ParseLevel, refused as a switch.
    const bool ok = std::string(c.key) == "level" ? Ombrel::DevSwitches::ParseLevel(c.value, level, error)
                                                  : Ombrel::DevSwitches::Apply(c.key, c.value, error);
    EXPECT_EQ(ok, c.ok) << error;
    // The error text is filled exactly when the value is refused.
    EXPECT_EQ(error.empty(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(level, 0);  // nothing changed
      EXPECT_EQ(Ombrel::DevSwitches::alarmAfterSeconds, -1);
    }
  }
  std::string error;
  int64_t level = 0;
  ASSERT_TRUE(Ombrel::DevSwitches::ParseLevel("12", level, error));
  EXPECT_EQ(level, 12);
  EXPECT_FALSE(Ombrel::DevSwitches::Apply("level", "12", error));
  ASSERT_TRUE(Ombrel::DevSwitches::Apply("alarm", "2.5", error));
  // An exact comparison is fine here, as 2.5 has an exact float form.
  EXPECT_EQ(Ombrel::DevSwitches::alarmAfterSeconds, 2.5f);
  // This test has no fixture to put the static back, so it does so itself.
  Ombrel::DevSwitches::alarmAfterSeconds = -1;
}
