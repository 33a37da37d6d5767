// The game's pause as a player meets it (the pause key, the application
// going to the background, the pause panel's buttons) and the keys and the
// stick steering beside the drag.
#include <sys/stat.h>

#include <string>

#include "PlayFixture.h"
#include "engine/core/Time.h"
#include "game/GamePause.h"
#include "game/LevelList.h"
#include "game/PausePanel.h"
#include "services/UI/SettingsPanel.h"
#include "services/VeyController.h"
#include "support/Canvases.h"

using engine::Vec3;
using Ombrel::Items::Actor;

namespace {

class PauseTest : public PlayFixture {
 public:
  static Ombrel::GamePause* Pause() { return Ombrel::GamePause::Instance(); }
  Ombrel::PausePanel* Panel() { return h->Rt().FindComponent<Ombrel::PausePanel>(true); }
  Ombrel::LevelList* List() { return h->Rt().FindComponent<Ombrel::LevelList>(true); }
  Vey::UI::SettingsPanel* Settings() { return h->Rt().FindComponent<Vey::UI::SettingsPanel>(true); }
  void Key(int code) {
    engine::Input::BeginFrame();
    engine::Input::OnKeyPress(code);
    h->Rt().Step(h->FrameSeconds());
    engine::Input::BeginFrame();
    engine::Input::OnKeyRelease(code);
    h->Rt().Step(h->FrameSeconds());
  }
  // A tap at a point of the 540 x 960 screen, as a finger gives it.
  void Tap(float x, float y) {
    testing_support::LayOutCanvases(h->Rt(), 540, 960);
    Press(x, y);
    Release();
  }
  // The panel's buttons, from the middle of the screen down (the box is
  // centred; half the reference size).
  void TapResume() { Tap(270, 537); }
  void TapLevels() { Tap(270, 442); }
  void TapSettings() { Tap(270, 347); }
  // An enemy that walks along +z on the spot it is put; how far it went.
  Actor* Walker() {
    Actor* a = LevelEnemy(Vec3(3, 0, -3));
    a->Walk(Vec3(0, 0, 1), false);
    return a;
  }
  static float Z(const Actor* a) { return a->GetTransform().Position().z; }
  // The application sent to the background and back, a frame each.
  void BackgroundAndBack() {
    const ino_t before = SaveIdentity();
    h->Rt().SendApplicationPause(true);
    h->Frame();
    EXPECT_NE(SaveIdentity(), before) << "the application's pause wrote the save";
    h->Rt().SendApplicationPause(false);
    h->Frame();
  }
  ino_t SaveIdentity() {
    const auto* vey = h->Rt().FindComponent<Vey::VeyController>(true);
    struct stat st {};
    return vey && ::stat(vey->SaveFilePath().c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

// Escape, the back button and the application going to the background each
// stop the game's time under the pause panel until the player resumes; the
// application's own pause still writes the save, and coming back leaves
// the game paused.
TEST_F(PauseTest, EachWayInStopsTimeUntilThePlayerResumes) {
  struct Case {
    const char* name;
    void (*pause)(PauseTest&);
  };
  const Case cases[] = {
      {"Escape", [](PauseTest& t) { t.Key(engine::Input::Key::Escape); }},
      {"back button", [](PauseTest& t) { t.Key(engine::Input::Key::Back); }},
      {"application to the background and back", [](PauseTest& t) { t.BackgroundAndBack(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Levels({FloorLevel()});
    Boot();
    Actor* walker = Walker();
    h->Frames(10);
    ASSERT_FALSE(Pause()->IsPaused());
    EXPECT_FALSE(Panel()->IsShown());
    c.pause(*this);
    EXPECT_TRUE(Pause()->IsPaused());
    EXPECT_TRUE(Panel()->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    const float z = Z(walker);
    h->Seconds(1);
    EXPECT_EQ(Z(walker), z) << "nothing moves while paused";
    // A drag on the panel moves no one.
    const Vec3 at = Player()->GetTransform().Position();
    Press(270, 200);
    HoldAt(400, 100, 10);
    Release();
    EXPECT_EQ(Player()->GetTransform().Position(), at);

    TapResume();
    EXPECT_FALSE(Pause()->IsPaused());
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    h->Seconds(0.5f);
    EXPECT_GT(Z(walker), z + 1) << "time runs again";
  }
}

// The panel's levels and settings buttons open those panels in its place;
// the pause key closes them first and comes back to the pause, then
// resumes. Time stands all along.
TEST_F(PauseTest, LevelsAndSettingsOpenFromThePanelAndTheKeyGoesBack) {
  Levels({FloorLevel()});
  Boot();
  Key(engine::Input::Key::Escape);
  ASSERT_TRUE(Panel()->IsShown());
  TapLevels();
  EXPECT_TRUE(List()->IsOpen());
  EXPECT_FALSE(Panel()->IsShown());
  Key(engine::Input::Key::Escape);
  EXPECT_FALSE(List()->IsOpen());
  EXPECT_TRUE(Panel()->IsShown());
  EXPECT_TRUE(Pause()->IsPaused());
  TapSettings();
  EXPECT_TRUE(Settings()->IsOpen());
  EXPECT_FALSE(Panel()->IsShown());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  Key(engine::Input::Key::Back);
  EXPECT_FALSE(Settings()->IsOpen());
  EXPECT_TRUE(Panel()->IsShown());
  Key(engine::Input::Key::Escape);
  EXPECT_FALSE(Pause()->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // Pausing with the level list open from the screen's own button closes it
  // first: resuming then gives back running time, not the list's stopped one.
  List()->Open();
  Pause()->Pause();
  EXPECT_FALSE(List()->IsOpen());
  Pause()->Resume();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// A level picked from the pause starts running.
TEST_F(PauseTest, ALevelPickedWhilePausedStartsRunning) {
  Levels({FloorLevel(), FloorLevel()});
  Boot();
  Key(engine::Input::Key::Escape);
  TapLevels();
  ASSERT_TRUE(List()->Play(1));
  h->Frames(3);
  ASSERT_NE(Pause(), nullptr);
  EXPECT_FALSE(Pause()->IsPaused());
  EXPECT_FALSE(Panel()->IsShown());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// The keys and a stick steer as the drag does: walking before the alarm,
// running after it, standing when let go; a stick inside its dead zone does
// nothing.
TEST_F(PauseTest, KeysAndTheStickSteerLikeTheDrag) {
  Levels({FloorLevel()});
  Boot();
  struct Case {
    const char* name;
    int key;
    engine::Vec2 stick;
    Vec3 way;
  };
  const Case cases[] = {
      {"D", 'd', {0, 0}, Vec3(1, 0, 0)},
      {"left arrow", engine::Input::Key::Left, {0, 0}, Vec3(-1, 0, 0)},
      {"W", 'w', {0, 0}, Vec3(0, 0, 1)},
      {"down arrow", engine::Input::Key::Down, {0, 0}, Vec3(0, 0, -1)},
      {"stick", 0, {0, -0.8f}, Vec3(0, 0, -1)},
      {"stick at rest", 0, {0.2f, 0.1f}, Vec3(0)},
  };
  for (bool alarm : {false, true}) {
    if (alarm) Game()->StartAlert();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (alarm ? " after the alarm" : ""));
      const Vec3 from = Player()->GetTransform().Position();
      engine::Input::BeginFrame();
      if (c.key) engine::Input::OnKeyPress(c.key);
      engine::Input::OnStickMove(c.stick);
      h->Rt().Step(h->FrameSeconds());
      h->Frames(14);
      const Vec3 moved = Player()->GetTransform().Position() - from;
      if (glm::length(c.way) == 0) {
        EXPECT_TRUE(Player()->IsIdle());
        EXPECT_LT(glm::length(moved), 1e-3f);
      } else {
        EXPECT_EQ(Player()->IsRunning(), alarm);
        EXPECT_EQ(Player()->IsWalking(), !alarm);
        const float speed = alarm ? Player()->runSpeed : Player()->walkSpeed;
        EXPECT_GT(glm::dot(moved, c.way), speed * 0.15f) << "moved " << moved.x << ", " << moved.z;
      }
      engine::Input::BeginFrame();
      if (c.key) engine::Input::OnKeyRelease(c.key);
      engine::Input::OnStickMove({0, 0});
      h->Rt().Step(h->FrameSeconds());
      EXPECT_TRUE(Player()->IsIdle() || alarm) << "let go, he stands";
      EXPECT_FALSE(Player()->IsMoving());
      h->Frames(2);
    }
  }
}

}  // namespace
