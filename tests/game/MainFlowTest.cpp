// The main flow's rules on levels written by the test: the objective row,
// the exit door and the alert, completion and the next level, the restart
// after death, the navigation build, and presses on the interface.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "actors/SimpleAnimator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "game/DevSwitches.h"
#include "game/LevelList.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "items/Interactable.h"
#include "presentation/ChestUI.h"
#include "progression/Level.h"
#include "support/Canvases.h"
#include "support/TestEnemy.h"

using engine::Vec3;
using Ombrel::ChestUI;
using Ombrel::Flows::MainFlow;
using Ombrel::Items::Chest;
using Ombrel::Items::Door;

namespace {

// Builds one item of the level's JSON by joining raw strings with the coordinates. ChestAt(-3, 5)
// gives the position [-3.000000, 0, 5.000000], since std::to_string prints a float with six
// decimals. The height is fixed at 0.
std::string ChestAt(float x, float z) {
  return R"({"template": "Chest", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "payload": {"interactableData": {"interactCount": 1, "interactDuration": 1}, "coinsSpawned": 2, "coinsGained": 100}})";
}
std::string DoorAt(float x, float z) {
  return R"({"template": "Door", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
}
// The comma goes before an item and only when something has been written already, so no comma
// trails at the end, which JSON would reject. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ",\n") + i;
  return out;
}

class MainFlowTest : public PlayFixture {
 protected:
  // Looked up afresh at each call, so after a level change it gives the flow of the new stage. A
  // pointer kept from before the change must not be used any more. The cast gives null if the
  // stage runs another kind of flow.
  static MainFlow* Flow() { return dynamic_cast<MainFlow*>(Game()->stage->Flow()); }
  // Fires the chest's completion event directly, so the player need not stand at the chest. The
  // tests run a frame afterwards before they look at what the flow made of it.
  static void Open(Chest* chest) { chest->GetInteractable()->OnComplete().Invoke(); }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) n += p.clip == clip;
    return n;
  }
  // Puts the player into a door's doorway and lets the physics see it.
  void WalkInto(const Door* door) {
    // Placed there in one jump, without walking, so walls and distance play no part.
    Player()->GetTransform().SetPosition(door->GetTransform().Position());
    h->Frames(3);
  }
};

TEST_F(MainFlowTest, MarkersUnlockLeftToRightWhicheverChestOpensAndTheLastOneUnlocksTheDoor) {
  Levels({FloorLevel(Join({ChestAt(-3, 5), ChestAt(0, 5), ChestAt(3, 5), DoorAt(0, 12)}))});
  Boot();
  MainFlow* flow = Flow();
  ASSERT_EQ(flow->allChest.size(), 3u);
  ASSERT_EQ(flow->allChestUI.size(), 3u);
  ASSERT_TRUE(flow->door);
  // The index is that of the last marker lit, so -1 means none yet; with three chests it ends at
  // 2.
  EXPECT_EQ(flow->chestUnlockIndex, -1);
  EXPECT_TRUE(flow->door->IsLocked());
  // The row is centred: the markers stand evenly either side of the middle.
  const float left = engine::UiRect::Of(flow->allChestUI[0]->GameObject()).anchoredPosition.x;
  const float right = engine::UiRect::Of(flow->allChestUI[2]->GameObject()).anchoredPosition.x;
  EXPECT_FLOAT_EQ(left, -right);
  EXPECT_EQ(engine::UiRect::Of(flow->allChestUI[1]->GameObject()).anchoredPosition.x, 0);

  // Draws the row as text, one character per marker from left to right, "o" for a marker showing
  // its unlocked icon. It reads the sprites at each call, so it can be compared after every step.
  auto shown = [&] {
    std::string s;
    for (const auto& ui : flow->allChestUI) s += ui->container->sprite == ui->iconUnlock ? "o" : "-";
    return s;
  };
  EXPECT_EQ(shown(), "---");
  const int order[] = {2, 0, 1};  // the third chest first
  // Markers follow the number of chests opened, not which chest it was: opening the third chest
  // first still lights the leftmost marker.
  const char* const want[] = {"o--", "oo-", "ooo"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    Open(flow->allChest[order[step]].Get());
    h->Frame();
    EXPECT_EQ(flow->chestUnlockIndex, step);
    EXPECT_EQ(shown(), want[step]);
    // Locked after the first and second chest (steps 0 and 1), free after the third (step 2).
    EXPECT_EQ(flow->door->IsLocked(), step < 2);
    // Checked on the first marker only. One frame has passed since the chest opened, so the three
    // looks fall on frames 4 (wide and low), 9 (narrow and tall) and 19 (back to its own size).
    if (step == 0) {
      // The marker squashes, stretches and settles.
      engine::Transform& t = flow->allChestUI[0]->GetTransform();
      h->Frames(3);
      EXPECT_GT(t.LocalScale().x, 1.15f);
      EXPECT_LT(t.LocalScale().y, 0.85f);
      h->Frames(5);
      EXPECT_LT(t.LocalScale().x, 0.85f);
      EXPECT_GT(t.LocalScale().y, 1.15f);
      h->Frames(10);
      EXPECT_NEAR(t.LocalScale().x, 1, 1e-4f);
      EXPECT_NEAR(t.LocalScale().y, 1, 1e-4f);
    }
  }
  h->Frames(3);
  EXPECT_EQ(Plays("door_unlock"), 1);
  Open(flow->allChest[0].Get());  // a chest completing again changes nothing
  h->Frame();
  // Counting the repeated event would give 3, an index past the last of the three markers.
  EXPECT_EQ(flow->chestUnlockIndex, 2);
}

TEST_F(MainFlowTest, TheObjectiveTextPopsInAfterASecondAndGoesAfterFourAndAQuarter) {
  Levels({FloorLevel(ChestAt(0, 5))});
  Boot();
  engine::Text* text = Flow()->textObjective.Get();
  ASSERT_NE(text, nullptr);
  struct Moment {
    float at;  // seconds since the level was ready (about)
    float scale, alpha;
  };
  // Ordered by time, because the loop waits only for the difference from the moment before: after
  // the first row about 1.5, 2 and 1 seconds.
  const Moment moments[] = {{0.5f, 0, 1}, {2, 1, 1}, {4, 1, 1}, {5, 0.5f, 0}};
  float now = 2.0f / 60;  // the boot's frames
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    h->Seconds(m.at - now);
    now = m.at;
    EXPECT_NEAR(text->GetTransform().LocalScale().x, m.scale, 1e-3f);
    // At scale 0 the text can't be seen whatever its alpha, so the alpha of the first row is not
    // compared.
    if (m.scale > 0) {
      EXPECT_NEAR(text->color.a, m.alpha, 1e-3f);
    }
  }
}

TEST_F(MainFlowTest, TheDoorStaysLockedWhileTheAlertHasALivingEnemy) {
  Levels({FloorLevel(Join({ChestAt(0, 5), DoorAt(0, 12)}))});
  Boot();
  Ombrel::Items::Actor* enemy = testing_support::SpawnTestEnemy(*Game()->stage, Vec3(3, 0, 10));
  MainFlow* flow = Flow();
  ASSERT_EQ(flow->allEnemy.size(), 1u);
  // The door has to be unlocked first; otherwise the lock found during the alert could simply be
  // the one the level started with.
  Open(flow->allChest[0].Get());
  h->Frame();
  EXPECT_FALSE(flow->door->IsLocked()) << "the alarm alone changes nothing";
  Game()->StartAlert();
  h->Seconds(1.2f);
  ASSERT_TRUE(Game()->IsOnAlert());
  EXPECT_TRUE(flow->door->IsLocked()) << "locked again while the enemy lives";
  EXPECT_TRUE(Mirel::AudioManager::Instance()->CurrentMusic());
  enemy->Kill();
  h->Frames(2);
  EXPECT_FALSE(Game()->IsOnAlert());
  // The two flags differ: one tells whether an alert is running now, the other stays set once an
  // alert has taken place.
  EXPECT_TRUE(Game()->IsAlertExecuted());
  EXPECT_FALSE(Mirel::AudioManager::Instance()->CurrentMusic()) << "the music stopped";
  EXPECT_FALSE(flow->door->IsLocked());
}

// Only actors that are neither the player nor allies nor passive count.
TEST_F(MainFlowTest, TheEnemyListLeavesOutThePlayerAlliesAndPassiveActors) {
  Levels({FloorLevel()});
  Boot();
  Plexa::Stage& stage = *Game()->stage;
  using testing_support::TestRole;
  Ombrel::Items::Actor* enemy = testing_support::SpawnTestEnemy(stage, Vec3(2, 0, 8));
  testing_support::SpawnTestEnemy(stage, Vec3(-2, 0, 8), 180, TestRole::Passive);
  testing_support::SpawnTestEnemy(stage, Vec3(0, 0, 8), 180, TestRole::Ally);
  ASSERT_EQ(Flow()->allEnemy.size(), 1u) << "the player is no enemy either";
  EXPECT_EQ(Flow()->allEnemy[0].Get(), enemy);
}

TEST_F(MainFlowTest, WithTwoDoorsEitherCompletesTheLevelButOnlyTheLastIsLockedByTheFlow) {
  const std::string level = FloorLevel(Join({ChestAt(0, 5), DoorAt(-3, 12), DoorAt(3, 12)}));
  // The same layout twice, so that there is a level 2 to go on to.
  Levels({level, level});
  Boot();
  std::vector<Door*> doors;
  // Doors are collected in the order of the stage's children, which puts the one at x = -3 first
  // and the one at x = 3 last.
  for (engine::Transform* child : Game()->stage->GetTransform().Children())
    if (auto* d = child->GameObject().GetComponent<Door>()) doors.push_back(d);
  ASSERT_EQ(doors.size(), 2u);
  EXPECT_EQ(Flow()->door.Get(), doors[1]);
  EXPECT_FALSE(doors[0]->IsLocked()) << "the flow never locks the first";
  EXPECT_TRUE(doors[1]->IsLocked());
  EXPECT_EQ(Vey::Level::CompletedLevels(), 0);
  int completed = 0, failed = 0;
  Game()->stage->OnCompleted.AddListener(*Game(), [&] { ++completed; });
  Game()->stage->OnFailed.AddListener(*Game(), [&] { ++failed; });
  // No chest has been opened, so this also shows that a door the flow doesn't hold completes the
  // level without the objective.
  WalkInto(doors[0]);
  // The progress is written on entering the door, before the wait further down, so leaving during
  // that moment would not lose it.
  EXPECT_EQ(Vey::Level::CompletedLevels(), 1);
  EXPECT_EQ(Vey::Level::SelectedLevel(), 2);
  WalkInto(doors[1]);
  EXPECT_EQ(completed, 1) << "the stage tells its completion once";
  EXPECT_EQ(failed, 0);
  // The wait is worked out from the old level's flow before time runs. Afterwards that flow, the
  // doors and the stage belong to a level that is gone, so what follows asks Game() again.
  h->Seconds(Flow()->completeSeconds + 0.1f);  // the level complete moment, then the reload
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 2);
  EXPECT_TRUE(Game()->stage->IsReady());
}

TEST_F(MainFlowTest, CompletingTheLastLevelGoesBackToLevelOne) {
  // No chests: the objective is cleared from the start.
  const std::string level = FloorLevel(DoorAt(0, 12));
  Levels({level, level});
  Boot();  // every start opens level 1
  for (int64_t played : {1, 2}) {
    SCOPED_TRACE(played);
    // Gives the flow a frame to find that there are no chests to wait for and to unlock the door.
    h->Frame();
    ASSERT_EQ(Game()->CurrentLevel(), played);
    ASSERT_FALSE(Flow()->door->IsLocked());
    WalkInto(Flow()->door.Get());
    EXPECT_EQ(Vey::Level::CompletedLevels(), played);
    h->Seconds(Flow()->completeSeconds + 0.1f);
  }
  EXPECT_EQ(Vey::Level::SelectedLevel(), 1);
  EXPECT_EQ(Game()->CurrentLevel(), 1);
  // The list offers one level past the completed ones. With 2 completed that would be level 3,
  // which doesn't exist here, so the answer stays at 2.
  EXPECT_EQ(Ombrel::LevelList::HighestPlayable(), 2) << "never past the last level";
}

TEST_F(MainFlowTest, AfterDeathOnlyAReleaseNearTheEndOfTheFallRestartsTheLevel) {
  Levels({FloorLevel()});
  Boot();
  // This reference turns false when the controller is destroyed, which is how the test tells a
  // restart from a level that merely goes on.
  engine::Ref<Ombrel::GameController> first(Game());
  Player()->Kill();
  h->Frame();
  ASSERT_TRUE(Player()->IsDead());
  EXPECT_FALSE(Flow()->retryHint->ActiveSelf());
  int failed = 0, completed = 0;
  // The counters are locals of the test, so they can still be read after the stage that raised the
  // events has gone.
  Game()->stage->OnFailed.AddListener(*Game(), [&] { ++failed; });
  Game()->stage->OnCompleted.AddListener(*Game(), [&] { ++completed; });
  Press(270, 300);
  Release();
  h->Frames(2);
  EXPECT_TRUE(first) << "a tap early in the fall does nothing";
  EXPECT_EQ(failed, 0);
  const Ombrel::Actors::SimpleAnimator* animator = Player()->Animator();
  while (animator->CurrentStateProgress() < 0.9f) h->Frame();
  // One more frame lets the flow see the progress the loop has just reached.
  h->Frame();
  EXPECT_TRUE(Flow()->retryHint->ActiveSelf()) << "the hint shows once a tap restarts";
  Press(270, 300);
  EXPECT_TRUE(first) << "a press alone does nothing";
  Release();
  h->Frames(2);
  EXPECT_FALSE(first);
  EXPECT_EQ(failed, 1) << "the level the player gave up failed, once";
  EXPECT_EQ(completed, 0);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 1);
  EXPECT_FALSE(Player()->IsDead());
}

// Each wall is 4 long about its centre, so they cover x from -5 to -1 and from 1 to 5, leaving the
// gap from -1 to 1 for the door.
TEST_F(MainFlowTest, TheNavigationIsBuiltWithTheDoorwayClosedUntilTheDoorUnlocks) {
  // A wall across the floor with the door in a doorway 2 wide.
  Levels({FloorLevel(Join({ChestAt(3, 3), R"({"template": "WallHorizontal", "position": [-3, 0, 10], "payload": {"size": 4}})",
                           R"({"template": "WallHorizontal", "position": [3, 0, 10], "payload": {"size": 4}})",
                           DoorAt(0, 10)}))});
  Boot();
  ASSERT_TRUE(Flow()->IsNavigationBuilt());
  engine::NavWorld& nav = h->Rt().GetSystem<engine::NavWorld>();
  float length = 0;
  EXPECT_FALSE(nav.PathLength(Vec3(0, 0, 0), Vec3(0, 0, 13), length)) << "the doorway is shut";
  Open(Flow()->allChest[0].Get());
  h->Frame();
  ASSERT_TRUE(nav.PathLength(Vec3(0, 0, 0), Vec3(0, 0, 13), length));
  // The straight way through the doorway runs from z = 0 to z = 13; the half unit allows for small
  // bends in the path.
  EXPECT_NEAR(length, 13, 0.5f);
}

TEST_F(MainFlowTest, APressThatBeginsOnTheInterfaceIsTheInterfaces) {
  Levels({FloorLevel()});
  Boot();
  // The canvases must be laid out before a press, as the screen positions below rely on where the
  // elements lie.
  testing_support::LayOutCanvases(h->Rt(), 540, 960);
  const Vec3 start = Player()->GetTransform().Position();
  // The level list's button, in the top-left corner at half the reference size.
  Press(50, 910);
  // The pointer is held well away from the button for 30 frames, yet the drag still belongs to the
  // interface because it began there.
  HoldAt(200, 700, 30);
  Release();
  h->Frames(5);
  EXPECT_NEAR(glm::length(Player()->GetTransform().Position() - start), 0, 1e-3f) << "no walking";
  Ombrel::LevelList* list = nullptr;
  for (engine::Object* root : h->Rt().Scenes().back()->RootObjects())
    if (!list) list = root->GetComponentInChildren<Ombrel::LevelList>();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsOpen()) << "released away from the button";
  Press(50, 910);
  Release();
  EXPECT_TRUE(list->IsOpen());
  // A drag on the open panel moves no one either.
  testing_support::LayOutCanvases(h->Rt(), 540, 960);
  Press(270, 300);
  HoldAt(300, 300, 10);
  Release();
  // Closed before the position is compared, so that any walking left over from the drag would show
  // in the frames that follow.
  list->Close();
  h->Frames(5);
  EXPECT_NEAR(glm::length(Player()->GetTransform().Position() - start), 0, 1e-3f);
}

}  // namespace

namespace {

// The developer keys (L alarm, N next level) do nothing in a plain run.
TEST_F(PlayFixture, DeveloperKeysNeedTheDevSwitch) {
  Levels({FloorLevel(), FloorLevel()});
  Boot();
  // The plain round must come first: an alert once executed stays recorded, so after the round
  // with the switch on the check for false could not hold.
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "dev=1" : "plain");
    Ombrel::DevSwitches::devKeys = dev;
    engine::Input::BeginFrame();
    engine::Input::OnKeyPress(Ombrel::DevSwitches::AlarmKey);
    h->Rt().Step(h->FrameSeconds());
    EXPECT_EQ(Game()->IsAlertExecuted(), dev);
  }
  // The switch is still on from the last round of the loop, which this key needs.
  engine::Input::BeginFrame();
  engine::Input::OnKeyPress(Ombrel::DevSwitches::NextLevelKey);
  h->Rt().Step(h->FrameSeconds());
  h->Frames(3);
  EXPECT_EQ(Game()->CurrentLevel(), 2);
  // The switch is static and outlives the test, so it is put back for the tests that run after
  // this one in the same process.
  Ombrel::DevSwitches::devKeys = false;
}

}  // namespace
