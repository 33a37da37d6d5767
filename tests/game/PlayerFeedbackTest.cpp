#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "actors/Player.h"
#include "actors/StealthKill.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "game/DragRing.h"
#include "game/FirstTimeHints.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "presentation/CoinCounter.h"
#include "presentation/DoorArrow.h"
#include "presentation/KillCue.h"
#include "presentation/LevelCompletePanel.h"
#include "progression/Coins.h"
#include "progression/Hints.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "support/Canvases.h"

using engine::Vec3;
using Ombrel::Items::Chest;
using Ombrel::Items::Door;

namespace {

std::string ChestAt(float x, float z, int coins) {
  return R"({"template": "Chest", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "payload": {"interactableData": {"interactCount": 1, "interactDuration": 1}, "coinsSpawned": )" +
         std::to_string(coins) + R"(, "coinsGained": 100}})";
}
std::string DoorAt(float x, float z) {
  return R"({"template": "Door", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
}

class PlayerFeedbackTest : public PlayFixture {
 protected:
  static void Open(Chest* chest) { chest->GetInteractable()->OnComplete().Invoke(); }
  static void OpenEveryChest() {
    for (const auto& chest : Flow()->allChest) Open(chest.Get());
  }
  void WalkInto(const Door* door) {
    Player()->GetTransform().SetPosition(door->GetTransform().Position());
    h->Frames(3);
  }
  template <typename T>
  T* Find() {
    for (const auto& scene : h->Rt().Scenes())
      for (engine::Object* root : scene->RootObjects())
        if (T* c = root->GetComponentInChildren<T>()) return c;
    return nullptr;
  }
  void LayOut() { testing_support::LayOutCanvases(h->Rt(), 540, 960); }
};

// Every coin of the opened chests is banked at the door, once, beside the
// recorded completion; the level then holds for its moment (the player
// standing, the panel counting) before the next one loads with the total.
TEST_F(PlayerFeedbackTest, CompletionBanksTheChestsCoinsOnceThenHoldsTheLevelForItsMoment) {
  const std::string level = FloorLevel(ChestAt(-3, 5, 3) + ",\n" + ChestAt(3, 5, 5) + ",\n" + DoorAt(0, 12));
  Levels({level, level});
  Boot();
  Ombrel::CoinCounter* counter = Flow()->coinCounter.Get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Shown(), 0);
  OpenEveryChest();
  // Two of the coins reach the player before he leaves.
  Ombrel::Actors::Player::Instance()->onCoinCollected.Invoke();
  Ombrel::Actors::Player::Instance()->onCoinCollected.Invoke();
  h->Frame();
  EXPECT_EQ(counter->Shown(), 2) << "the counter ticks as coins arrive";
  EXPECT_EQ(Vey::Coins::Total(), 0) << "nothing is banked before the door";
  ASSERT_FALSE(Flow()->door->IsLocked());

  WalkInto(Flow()->door.Get());
  EXPECT_EQ(Vey::Level::CompletedLevels(), 1);
  EXPECT_EQ(Vey::Level::SelectedLevel(), 2);
  EXPECT_EQ(Vey::Coins::Total(), 8) << "every coin of the opened chests";
  EXPECT_EQ(Mirel::SecurePrefs::GetLong(Vey::Coins::PrefsCoinTotal), 8);
  EXPECT_TRUE(Flow()->IsCompleting());
  ASSERT_TRUE(Flow()->completePanel->IsShown());
  EXPECT_EQ(Game()->CurrentLevel(), 1) << "the moment comes before the reload";

  WalkInto(Flow()->door.Get());  // through the door again during the moment
  EXPECT_EQ(Vey::Coins::Total(), 8) << "banked once";
  Player()->GetTransform().SetPosition(Vec3(0, 0, 9));
  Press(270, 480);
  HoldAt(270, 600, 10);
  EXPECT_FALSE(Player()->IsWalking()) << "no steering during the moment";
  Release();
  h->Seconds(0.9f);
  EXPECT_EQ(Flow()->completePanel->Counted(), 8);
  EXPECT_EQ(counter->Shown(), 8);
  EXPECT_EQ(Game()->CurrentLevel(), 1);

  h->Seconds(0.6f);
  ASSERT_EQ(Game()->CurrentLevel(), 2);
  EXPECT_FALSE(Flow()->IsCompleting());
  EXPECT_EQ(Flow()->coinCounter->Shown(), 8) << "the next level starts from the total";
  EXPECT_EQ(Vey::Level::CompletedLevels(), 1);

  // Without a moment the reload follows at once, the coins banked all the same.
  Flow()->completeSeconds = 0;
  OpenEveryChest();
  h->Frame();
  WalkInto(Flow()->door.Get());
  EXPECT_EQ(Vey::Coins::Total(), 16);
  h->Frames(2);
  EXPECT_EQ(Game()->CurrentLevel(), 1) << "after the last level, the first";
}

// A fresh player's hints come one at a time, each as its moment comes, and
// none comes back once seen.
TEST_F(PlayerFeedbackTest, HintsComeOneAtATimeAndAreRememberedOnceSeen) {
  const std::string level = FloorLevel(ChestAt(3, 5, 1) + ",\n" + DoorAt(0, 12));
  Levels({level, level});
  Boot();
  Ombrel::FirstTimeHints* hints = Find<Ombrel::FirstTimeHints>();
  ASSERT_NE(hints, nullptr);
  h->Frame();
  EXPECT_EQ(hints->Current(), "drag");
  EXPECT_TRUE(hints->panel->ActiveSelf());
  EXPECT_EQ(hints->label->ID, "hint_drag");

  Press(270, 300);  // a short drag does not count
  HoldAt(270, 310, 10);
  Release();
  EXPECT_EQ(hints->Current(), "drag");
  Press(270, 300);
  HoldAt(270, 320, 35);
  Release();
  EXPECT_TRUE(Vey::Hints::IsSeen("drag"));
  h->Frame();
  EXPECT_EQ(hints->Current(), "chests");
  OpenEveryChest();
  h->Frames(2);
  EXPECT_TRUE(Vey::Hints::IsSeen("chests"));
  EXPECT_EQ(hints->Current(), "door") << "the door has unlocked";
  h->Seconds(6.1f);
  EXPECT_EQ(hints->Current(), "");
  EXPECT_FALSE(hints->panel->ActiveSelf());
  EXPECT_TRUE(Vey::Hints::IsSeen("door"));

  Game()->Retry();  // the same store, a new level
  h->Frames(3);
  hints = Find<Ombrel::FirstTimeHints>();
  ASSERT_NE(hints, nullptr);
  h->Seconds(1);
  EXPECT_EQ(hints->Current(), "");
  EXPECT_FALSE(Vey::Hints::IsSeen("sneak")) << "no enemy yet";

  // The first enemy: sneak up; the alarm takes the hint away before it was
  // read (not seen), and the fight brings the next.
  LevelEnemy(Vec3(4, 0, 15));
  h->Frame();
  EXPECT_EQ(hints->Current(), "sneak");
  h->Seconds(1);
  Game()->StartAlert();
  h->Frames(2);
  EXPECT_FALSE(Vey::Hints::IsSeen("sneak")) << "gone after a second: not counted as read";
  h->Seconds(1.2f);
  EXPECT_EQ(hints->Current(), "shoot");
  EXPECT_EQ(Mirel::SecurePrefs::GetBool(Vey::Hints::Key("shoot")), false);
  EXPECT_EQ(Vey::Hints::Key("shoot"), "hint_seen_shoot");
}

// The kill cue shows over an idle enemy in a strike's reach while the
// player walks (stopping there would strike), and only then.
TEST_F(PlayerFeedbackTest, TheKillCueMarksAnIdleVictimInReach) {
  Levels({FloorLevel()});
  Boot();
  LayOut();
  Ombrel::KillCue* cue = Find<Ombrel::KillCue>();
  ASSERT_NE(cue, nullptr);
  Ombrel::Items::Actor* enemy = LevelEnemy(Vec3(0, 0, 6));
  h->Frame();
  EXPECT_FALSE(cue->IsShowing()) << "out of reach";
  const float reach = Player()->GameObject().GetComponent<Ombrel::Actors::StealthKill>()->radius;
  Player()->GetTransform().SetPosition(Vec3(0, 0, 6 - reach));
  Player()->walkSpeed = 0;  // walking on the spot, so no strike yet
  Player()->Walk(Vec3(1, 0, 0), false);
  h->Frames(2);
  ASSERT_FALSE(enemy->IsDead());
  EXPECT_TRUE(cue->IsShowing());
  EXPECT_EQ(Ombrel::KillCue::Victim(), enemy);
  // Over the victim's head on the screen.
  const Vec3 head = engine::Camera::Main()->WorldToViewportPoint(enemy->GetTransform().Position() + Vec3(0, cue->height, 0));
  const engine::Vec2 size = engine::UiRect::Of(cue->GameObject()).Size();
  EXPECT_NEAR(engine::UiRect::Of(*cue->icon).anchoredPosition.x, head.x * size.x, 1);
  Player()->StopMovement();
  h->Frames(2);
  EXPECT_TRUE(enemy->IsDead()) << "standing still strikes";
  EXPECT_FALSE(cue->IsShowing());
}

// The ring marks where the drag began (the steering's origin) while the
// player is steered; the knob follows the finger, at most its reach out.
TEST_F(PlayerFeedbackTest, TheDragRingSitsWhereTheDragBeganWhileSteering) {
  Levels({FloorLevel()});
  Boot();
  LayOut();
  Ombrel::DragRing* ring = Find<Ombrel::DragRing>();
  ASSERT_NE(ring, nullptr);
  const float units = engine::UiRect::Of(ring->GameObject()).Size().x / 540.0f;
  Press(200, 300);
  EXPECT_FALSE(ring->IsShowing()) << "a press alone steers nothing";
  HoldAt(205, 300, 1);
  EXPECT_TRUE(ring->IsShowing());
  EXPECT_NEAR(engine::UiRect::Of(*ring->ring).anchoredPosition.x, 200 * units, 0.01f);
  EXPECT_NEAR(engine::UiRect::Of(*ring->ring).anchoredPosition.y, 300 * units, 0.01f);
  EXPECT_NEAR(engine::UiRect::Of(*ring->knob).anchoredPosition.x, 205 * units, 0.01f);
  HoldAt(200, 700, 1);  // far out: the knob stops at its reach, straight up
  EXPECT_NEAR(engine::UiRect::Of(*ring->knob).anchoredPosition.y, 300 * units + ring->knobReach, 0.01f);
  Release();
  EXPECT_FALSE(ring->IsShowing());
}

// The arrow shows only for an open door off the screen, at the screen's
// edge toward it, pointing at it.
TEST_F(PlayerFeedbackTest, TheArrowPointsToTheOpenDoorWhileItIsOffTheScreen) {
  Levels({R"({"levelType": "main", "items": [
    {"template": "Ground", "position": [-5, 0, -5], "payload": {"size": {"x": 10, "y": 50}}},
    {"template": "Player", "id": "player", "position": [0, 0, 0]},
    )" + ChestAt(3, 2, 1) + ",\n" + DoorAt(0, 40) + "]}"});
  Boot();
  LayOut();
  Ombrel::DoorArrow* arrow = Flow()->doorArrow.Get();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->door.Get(), Flow()->door.Get());
  h->Frame();
  EXPECT_FALSE(arrow->IsShowing()) << "locked";
  OpenEveryChest();
  h->Frames(2);
  const Vec3 door = engine::Camera::Main()->WorldToViewportPoint(Flow()->door->GetTransform().Position());
  ASSERT_GT(door.y, 1) << "the door is beyond the top of the screen";
  EXPECT_TRUE(arrow->IsShowing());
  const engine::UiRect& r = engine::UiRect::Of(*arrow->arrow);
  const engine::Vec2 size = engine::UiRect::Of(arrow->GameObject()).Size();
  EXPECT_NEAR(r.anchoredPosition.y, size.y - arrow->topMargin, 1) << "at the top of the free area";
  const engine::Vec3 up = arrow->arrow->GetTransform().LocalRotation() * Vec3(0, 1, 0);
  EXPECT_GT(up.y, 0.95f) << "pointing up, at the door";

  Player()->GetTransform().SetPosition(Vec3(0, 0, 36));  // the camera follows him there
  h->Seconds(3);
  EXPECT_FALSE(arrow->IsShowing()) << "on the screen: no arrow";
}

}  // namespace
