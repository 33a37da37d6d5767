#include <cmath>

#include "PlayFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "presentation/Overlay.h"

using engine::Vec3;

namespace {

TEST_F(PlayFixture, DraggingWalksThePlayerAlongTheDragAtWalkingSpeed) {
  Levels({FloorLevel()});
  Boot();
  Ombrel::Items::Actor* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsPlayer());
  const Vec3 start = player->GetTransform().Position();

  // A tap that never moves never moves the player.
  Press(270, 300);
  HoldAt(270, 300, 10);
  Release();
  h->Frames(10);
  EXPECT_NEAR(glm::length(player->GetTransform().Position() - start), 0, 1e-3f);

  // One pixel to the right: full walking speed along +x.
  Press(270, 300);
  HoldAt(271, 300, 60);
  const float vx = player->Rb()->Velocity().x;
  EXPECT_NEAR(vx, player->walkSpeed, 0.05f);
  EXPECT_TRUE(player->IsWalking());
  Release();
  h->Frames(10);
  const Vec3 afterX = player->GetTransform().Position();
  EXPECT_NEAR(afterX.x - start.x, player->walkSpeed * 1.0f, 0.35f);  // about a second of walking
  EXPECT_NEAR(afterX.z, start.z, 0.05f);
  EXPECT_TRUE(player->IsIdle());

  // Up the screen: along +z; the player faces its way.
  Press(100, 100);
  HoldAt(100, 160, 30);
  EXPECT_NEAR(player->Rb()->Velocity().z, player->walkSpeed, 0.05f);
  EXPECT_NEAR(player->Rb()->Velocity().x, 0, 0.05f);
  // Back on the pivot the player keeps going until the finger lifts.
  HoldAt(100, 100, 10);
  EXPECT_TRUE(player->IsWalking());
  Release();
  h->Frames(10);
  EXPECT_GT(player->GetTransform().Position().z - afterX.z, 1.0f);
  EXPECT_LT(engine::math::Angle(player->GetTransform().Forward(), Vec3(0, 0, 1)), 5.0f);
}

// Beside the drag, the keys and a controller's stick steer through the same
// walk; letting go of them stops the player, and a drag wins over them.
TEST_F(PlayFixture, KeysAndTheStickSteerWhenNoDragDoes) {
  Levels({FloorLevel()});
  Boot();
  Ombrel::Items::Actor* player = Player();
  ASSERT_NE(player, nullptr);
  using engine::Input;
  const float w = player->walkSpeed;
  struct Case {
    const char* what;
    int key;  // 0: none
    engine::Vec2 stick;
    Vec3 velocity;
  };
  const Case cases[] = {
      {"d walks along +x", 'd', {0, 0}, {w, 0, 0}},
      {"the up arrow walks along +z", Input::Key::Up, {0, 0}, {0, 0, w}},
      {"the stick pulled down walks along -z", 0, {0, -1}, {0, 0, -w}},
      {"a stick inside its dead zone does nothing", 0, {0.2f, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.key) Input::OnKeyPress(c.key);
    Input::OnStickMove(c.stick);
    h->Frames(20);
    EXPECT_NEAR(player->Rb()->Velocity().x, c.velocity.x, 0.05f);
    EXPECT_NEAR(player->Rb()->Velocity().z, c.velocity.z, 0.05f);
    if (c.key) Input::OnKeyRelease(c.key);
    Input::OnStickMove({0, 0});
    h->Frames(2);
    EXPECT_TRUE(player->IsIdle()) << "letting go stops him";
    EXPECT_NEAR(glm::length(player->Rb()->Velocity()), 0, 0.05f);
  }
  Input::OnKeyPress('d');
  Press(270, 300);
  HoldAt(270, 360, 20);  // up the screen
  EXPECT_NEAR(player->Rb()->Velocity().x, 0, 0.05f) << "the drag steers, not the key";
  EXPECT_NEAR(player->Rb()->Velocity().z, w, 0.05f);
  Release();
  Input::OnKeyRelease('d');
}

TEST_F(PlayFixture, AWallStopsThePlayer) {
  // A wall across the way 3 units ahead (its box is 1 thick).
  Levels({FloorLevel(R"({"template": "WallHorizontal", "position": [0, 0, 3], "payload": {"size": 6}})")});
  Boot();
  Ombrel::Items::Actor* player = Player();
  Press(270, 300);
  HoldAt(270, 400, 180);  // three seconds up the screen
  const float z = player->GetTransform().Position().z;
  EXPECT_GT(z, 1.5f);
  EXPECT_LT(z, 3.0f);  // stopped in front of the wall's near face
  EXPECT_NEAR(player->GetTransform().Position().x, 0, 0.1f);
  Release();
}

TEST_F(PlayFixture, AfterTheAlarmThePlayerRuns) {
  Levels({FloorLevel()});
  Boot();
  Game()->StartAlert();
  Press(270, 300);
  HoldAt(280, 300, 30);
  EXPECT_TRUE(Player()->IsRunning());
  EXPECT_NEAR(Player()->Rb()->Velocity().x, Player()->runSpeed, 0.05f);
  Release();
}

class AlertTest : public PlayFixture {
 protected:
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) out.push_back(p.clip);
    return out;
  }
  int Count(const std::string& clip) {
    int n = 0;
    for (const auto& c : PlayedClips()) n += c == clip;
    return n;
  }
};

TEST_F(AlertTest, TheAlarmIsRaisedOnceAndTheAlertFollowsAfterTheDelay) {
  Levels({FloorLevel()});
  Boot();
  LevelEnemy(engine::Vec3(4, 0, 12));  // an alert without enemies would end at once
  Ombrel::GameController* game = Game();
  EXPECT_FALSE(game->IsAlertExecuted());
  EXPECT_FALSE(game->IsOnAlert());
  engine::AudioDevice::Of(h->Rt()).ClearPlays();
  game->StartAlert();
  game->StartAlert();  // two guards in the same frame
  EXPECT_TRUE(game->IsAlertExecuted());
  EXPECT_FALSE(game->IsOnAlert());
  h->Frames(5);  // the music fades in over frames
  EXPECT_EQ(Count("alarm"), 1);
  EXPECT_EQ(Count("battle_music"), 1);

  // The alert begins in the first frame in which a second has passed.
  int frames = 0;
  while (!game->IsOnAlert() && frames < 120) {
    h->Frame();
    ++frames;
  }
  EXPECT_EQ(frames + 5, 60);
  EXPECT_NEAR(game->AlertDelayCounter(), game->alertDelayDuration, 1e-4f);

  game->StopAlert();
  EXPECT_FALSE(game->IsOnAlert());
  EXPECT_TRUE(game->IsAlertExecuted());
  engine::AudioDevice::Of(h->Rt()).ClearPlays();
  game->StartAlert();  // over: nothing is replayed, the alert does not return
  h->Seconds(2);
  EXPECT_FALSE(game->IsOnAlert());
  EXPECT_EQ(Count("alarm"), 0);
}

// Sixty float additions of 1/60 give 0.9999997: the frame that completes
// the delay must still count, and the one before it must not.
TEST_F(AlertTest, TheAlertBeginsInTheFrameThatCompletesTheDelay) {
  struct Case {
    float frame, delay;
    int expectedFrame;
  };
  const Case cases[] = {{1 / 60.0f, 1, 60}, {1 / 50.0f, 1, 50},   {1 / 30.0f, 1, 30},     {1 / 120.0f, 1, 120},
                        {1 / 60.0f, 2, 120}, {1 / 60.0f, 0.5f, 30}, {1 / 60.0f, 1.01f, 61}, {1 / 60.0f, 0.99f, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " s, delay " << c.delay << " s");
    h = std::make_unique<testing_support::Harness>(c.frame);
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h->Rt());
    Levels({FloorLevel()});
    Boot();
    LevelEnemy(engine::Vec3(4, 0, 12));  // an alert without enemies would end at once
    Ombrel::GameController* game = Game();
    game->alertDelayDuration = c.delay;
    game->StartAlert();
    int frames = 0;
    while (!game->IsOnAlert() && frames < 1000) {
      h->Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.expectedFrame);
  }
}

TEST_F(AlertTest, AZeroDelayStartsTheAlertAtTheNextUpdate) {
  Levels({FloorLevel()});
  Boot();
  LevelEnemy(engine::Vec3(4, 0, 12));  // an alert without enemies would end at once
  Game()->alertDelayDuration = 0;
  Game()->StartAlert();
  EXPECT_FALSE(Game()->IsOnAlert());
  h->Frame();
  EXPECT_TRUE(Game()->IsOnAlert());
}

TEST_F(AlertTest, RetryReloadsTheGameSceneOnceAndStartsCalm) {
  Levels({FloorLevel()});
  Boot();
  LevelEnemy(engine::Vec3(4, 0, 12));  // an alert without enemies would end at once
  engine::Ref<Ombrel::GameController> first(Game());
  Game()->StartAlert();
  h->Seconds(1.5f);
  ASSERT_TRUE(Game()->IsOnAlert());
  Game()->Retry();
  Game()->Retry();  // twice in one frame: one reload
  EXPECT_TRUE(first->IsRetrying());
  int loads = 0;
  const auto handle = h->Rt().sceneLoaded.AddListener([&](const std::string& n) { loads += n == "Game"; });
  h->Frames(3);
  h->Rt().sceneLoaded.RemoveListener(handle);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(first);
  ASSERT_NE(Game(), nullptr);
  EXPECT_FALSE(Game()->IsRetrying());
  EXPECT_FALSE(Game()->IsAlertExecuted());
  EXPECT_FALSE(Game()->IsOnAlert());
  EXPECT_TRUE(Game()->stage->IsReady());
}

TEST_F(AlertTest, TheStagesFailureReloadsTheLevel) {
  Levels({FloorLevel()});
  Boot();
  engine::Ref<Ombrel::GameController> first(Game());
  Game()->stage->OnFailed.Invoke();
  h->Frames(2);
  EXPECT_FALSE(first);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 1);
  EXPECT_TRUE(Game()->stage->IsReady());
}

TEST_F(AlertTest, TheOverlayPulsesFromTheAlarm) {
  Levels({FloorLevel()});
  Boot();
  Ombrel::Overlay* overlay = Ombrel::Overlay::Instance();
  ASSERT_NE(overlay, nullptr);
  Game()->StartAlert();
  h->Seconds(0.2f);
  EXPECT_GT(overlay->imageTopOverlay->color.a, 0.05f);
}

}  // namespace
