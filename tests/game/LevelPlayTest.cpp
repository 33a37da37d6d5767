// The shipped level 1 played through from start to finish with the real
// pointer, then a second run on the same persistent folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "framework/ScrollView.h"
#include "framework/SeamlessList.h"
#include "framework/Spawner.h"
#include "game/GameController.h"
#include "game/LevelList.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Coin.h"
#include "items/Door.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "services/UI/ButtonEx.h"
#include "support/Canvases.h"
#include "support/Harness.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kScreenW = 540, kScreenH = 960;

class LevelPlayTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("level_play_" + std::to_string(getpid()));
  std::unique_ptr<testing_support::Harness> h;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    engine::Storage::SetPersistentFolder(dir);
    engine::Preferences::Reload();
  }
  void TearDown() override {
    h.reset();
    engine::Storage::SetPersistentFolder({});
    engine::Preferences::Reload();
    std::filesystem::remove_all(dir);
  }
  // A run of the program: the start-up scene, then the game scene (going on
  // to `level` at once when one is given, as a boot on it does).
  void Start(int64_t level = 0) {
    h = std::make_unique<testing_support::Harness>();
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h->Rt());
    Ombrel::GameController::AskForStartLevel(level);
    h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup);
    h->Frames(3);
    ASSERT_NE(Game(), nullptr);
    ASSERT_TRUE(Game()->stage->IsReady());
  }
  // The end of a run: closing the window pauses the program (which saves),
  // and the process's memory goes.
  void Quit() {
    h->Rt().SendApplicationPause(true);
    h.reset();
  }
  static Ombrel::GameController* Game() { return Ombrel::GameController::Instance(); }
  static Ombrel::Flows::MainFlow* Flow() { return dynamic_cast<Ombrel::Flows::MainFlow*>(Game()->stage->Flow()); }
  static Ombrel::Items::Actor* Me() { return Ombrel::Actors::Player::PlayerActor(); }

  // Drags from the middle of the screen towards each point in turn (screen x
  // is world x, screen up is world +z) and lets go at the last one. False if
  // the level changed on the way (the player went through a door).
  bool WalkThrough(const std::vector<Vec3>& points) {
    const Vec2 pivot(kScreenW * 0.5f, kScreenH * 0.5f);
    engine::Ref<Ombrel::Items::Actor> me(Me());
    engine::Input::BeginFrame();
    engine::Input::OnPointerPress(pivot);
    h->Rt().Step(h->FrameSeconds());
    for (const Vec3& target : points) {
      for (int frame = 0; frame < 60 * 15; ++frame) {
        if (!me) return false;
        Vec3 d = target - me->GetTransform().Position();
        d.y = 0;
        if (glm::length(d) < 0.12f) break;
        d = glm::normalize(d);
        engine::Input::BeginFrame();
        engine::Input::OnPointerMove(pivot + Vec2(d.x, d.z) * 80.0f);
        h->Rt().Step(h->FrameSeconds());
      }
    }
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(engine::Input::PointerPosition());
    h->Rt().Step(h->FrameSeconds());
    return static_cast<bool>(me);
  }
  // A tap on an interface element at its centre on the screen.
  void Tap(engine::Object& o) {
    testing_support::LayOutCanvases(h->Rt(), kScreenW, kScreenH);
    Vec3 corners[4];
    engine::UiRect::Of(o).GetWorldCorners(corners);
    const Vec2 at((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    engine::Input::BeginFrame();
    engine::Input::OnPointerPress(at);
    h->Rt().Step(h->FrameSeconds());
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(at);
    h->Rt().Step(h->FrameSeconds());
  }
  std::vector<engine::Object*> CoinsOut() {
    std::vector<engine::Object*> out;
    Mirel::Spawner* spawner = Mirel::Spawner::Instance();
    for (const auto& ref : spawner->ActiveObjects())
      if (ref && ref->GetComponent<Ombrel::Coin>() && spawner->IsOut(ref.Get())) out.push_back(ref.Get());
    return out;
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) n += p.clip == clip;
    return n;
  }
  static Ombrel::LevelList* List() {
    Ombrel::LevelList* list = nullptr;
    for (engine::Object* root : Game()->GameObject().GetScene()->RootObjects())
      if (!list) list = root->GetComponentInChildren<Ombrel::LevelList>();
    return list;
  }
};

TEST_F(LevelPlayTest, LevelOneFromTheFirstTouchToTheNextLevelAndTheProgressKeptForTheNextRun) {
  Start();
  ASSERT_EQ(Game()->CurrentLevel(), 1);
  Ombrel::Flows::MainFlow* flow = Flow();
  ASSERT_EQ(flow->allChest.size(), 3u);
  ASSERT_TRUE(flow->door);
  EXPECT_TRUE(flow->door->IsLocked());

  // Around the walls of level 1 to a spot at each chest, standing there
  // until it opens; the coins of each fly into the player.
  const std::vector<std::vector<Vec3>> routes = {
      {Vec3(3, 0, 0.6f)},
      {Vec3(2, 0, 6), Vec3(-3, 0, 7.65f)},
      {Vec3(-2, 0, 12.5f), Vec3(0, 0, 13), Vec3(2.5f, 0, 15.2f)},
  };
  const std::vector<int> openingOrder = {0, 1, 2};
  for (size_t i = 0; i < routes.size(); ++i) {
    SCOPED_TRACE("chest " + std::to_string(i + 1));
    ASSERT_TRUE(WalkThrough(routes[i]));
    Ombrel::Items::Chest* chest = flow->allChest[static_cast<size_t>(openingOrder[i])].Get();
    for (int f = 0; f < 60 * 4 && !chest->IsOpened(); ++f) h->Frame();
    ASSERT_TRUE(chest->IsOpened());
    EXPECT_EQ(flow->chestUnlockIndex, static_cast<int>(i));
    // The burst, then every coin flies to the player and is gone.
    bool sawFlight = false;
    float closest = 1e9f;
    for (int f = 0; f < 60 * 5; ++f) {
      h->Frame();
      for (engine::Object* coin : CoinsOut())
        if (coin->GetComponent<Ombrel::Coin>()->IsFlying()) {
          sawFlight = true;
          closest = std::min(closest, glm::length(coin->GetTransform().Position() - Me()->GetTransform().Position()));
        }
      if (sawFlight && CoinsOut().empty()) break;
    }
    EXPECT_TRUE(sawFlight);
    EXPECT_LT(closest, 2.0f) << "the coins reach the player";
    EXPECT_TRUE(CoinsOut().empty());
  }
  EXPECT_FALSE(flow->door->IsLocked());
  EXPECT_EQ(Plays("door_unlock"), 1);
  EXPECT_EQ(Vey::Level::CompletedLevels(), 0);

  // Through the open door: the completion is recorded and level 2 is built.
  engine::Ref<Ombrel::GameController> levelOne(Game());
  EXPECT_FALSE(WalkThrough({Vec3(1, 0, 19), Vec3(0, 0, 21.5f), Vec3(0, 0, 22.5f)})) << "he went through";
  h->Frames(3);
  EXPECT_FALSE(levelOne);
  EXPECT_EQ(Vey::Level::CompletedLevels(), 1);
  EXPECT_EQ(Vey::Level::SelectedLevel(), 2);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 2);
  EXPECT_TRUE(Game()->stage->IsReady());
  EXPECT_EQ(Flow()->allChest.size(), 3u);
  Quit();

  // The next run starts on level 1 again, with the progress read back: the
  // list offers level 2, and level 3 stays locked.
  Start();
  EXPECT_EQ(Game()->CurrentLevel(), 1);
  EXPECT_EQ(Vey::Level::CompletedLevels(), 1);
  EXPECT_EQ(Vey::Level::SelectedLevel(), 2);
  Ombrel::LevelList* list = List();
  ASSERT_NE(list, nullptr);
  Tap(list->openButton->GameObject());
  ASSERT_TRUE(list->IsOpen());
  ASSERT_NE(list->RowButton(3), nullptr);
  EXPECT_TRUE(list->RowButton(1)->interactable);
  EXPECT_TRUE(list->RowButton(2)->interactable);
  EXPECT_FALSE(list->RowButton(3)->interactable);
  Tap(list->RowButton(3)->GameObject());
  EXPECT_TRUE(list->IsOpen()) << "a locked level takes no tap";
  Tap(list->RowButton(2)->GameObject());
  h->Frames(3);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 2);
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "the list gave the time back";
}

TEST_F(LevelPlayTest, TheLevelListScrollsClippedByDragAndWheelAndNeverLocksTheLevelBeingPlayed) {
  Start(29);  // a fresh store: only level 1 is earned
  ASSERT_EQ(Game()->CurrentLevel(), 29);
  Ombrel::LevelList* list = List();
  ASSERT_NE(list, nullptr);
  Tap(list->openButton->GameObject());
  ASSERT_TRUE(list->IsOpen());
  ASSERT_NE(list->RowButton(30), nullptr);
  for (int64_t level : {int64_t{1}, int64_t{29}}) {
    Vey::UI::ButtonEx* row = list->RowButton(level);
    EXPECT_TRUE(row->interactable) << level;
    EXPECT_FALSE(row->GetTransform().Find("Locked")->GameObject().ActiveSelf()) << level;
  }
  EXPECT_FALSE(list->RowButton(2)->interactable);
  EXPECT_FALSE(list->RowButton(30)->interactable);

  Mirel::ScrollView* scroll = list->list->scrollRect.Get();
  Vec3 corners[4];
  auto viewMiddle = [&] {
    testing_support::LayOutCanvases(h->Rt(), kScreenW, kScreenH);
    scroll->viewport->GetWorldCorners(corners);
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  };
  auto step = [&] {
    testing_support::LayOutCanvases(h->Rt(), kScreenW, kScreenH);
    h->Rt().Step(h->FrameSeconds());
  };
  // Opened on the level being played, near the end of the list.
  const float opened = scroll->ScrollPosition();
  EXPECT_GT(opened, 0);
  // The wheel turned towards the user scrolls down the list, away from him up it.
  const Vec2 middle = viewMiddle();
  engine::Input::BeginFrame();
  engine::Input::OnPointerMove(middle);
  engine::Input::OnWheel(3);
  step();
  EXPECT_NEAR(scroll->ScrollPosition(), opened - 3 * scroll->wheelStep, 1e-3f);
  engine::Input::BeginFrame();
  engine::Input::OnWheel(-1);
  step();
  EXPECT_NEAR(scroll->ScrollPosition(), opened - 2 * scroll->wheelStep, 1e-3f);
  // The wheel elsewhere leaves the list alone.
  engine::Input::BeginFrame();
  engine::Input::OnPointerMove(Vec2(4, 4));
  engine::Input::OnWheel(2);
  step();
  EXPECT_NEAR(scroll->ScrollPosition(), opened - 2 * scroll->wheelStep, 1e-3f);

  // A drag that starts on a playable row scrolls the list and plays nothing,
  // even when it ends back over that row.
  for (int i = 0; i < 40; ++i) {
    engine::Input::BeginFrame();
    engine::Input::OnPointerMove(middle);
    engine::Input::OnWheel(5);
    step();
  }
  ASSERT_EQ(scroll->ScrollPosition(), 0);
  const Vec2 rowOne = [&] {
    testing_support::LayOutCanvases(h->Rt(), kScreenW, kScreenH);
    engine::UiRect::Of(list->RowButton(1)->GameObject()).GetWorldCorners(corners);
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  }();
  engine::Input::BeginFrame();
  engine::Input::OnPointerPress(rowOne);
  step();
  for (float dy : {20.0f, 60.0f, 100.0f, 30.0f, 0.0f}) {
    engine::Input::BeginFrame();
    engine::Input::OnPointerMove(rowOne + Vec2(0, dy));
    step();
  }
  engine::Input::BeginFrame();
  engine::Input::OnPointerRelease(rowOne);
  step();
  EXPECT_TRUE(list->IsOpen()) << "a drag is no tap";
  EXPECT_EQ(Game()->CurrentLevel(), 29);

  // Rows scrolled out of the viewport are clipped and take no touch: below
  // the viewport's bottom edge lies the close button, not a row.
  testing_support::LayOutCanvases(h->Rt(), kScreenW, kScreenH);
  scroll->viewport->GetWorldCorners(corners);
  const float viewBottom = corners[0].y;
  bool rowBelow = false;
  for (int64_t level = 1; level <= 30; ++level) {
    engine::Object& row = list->RowButton(level)->GameObject();
    if (!row.ActiveInHierarchy()) continue;
    Vec3 rc[4];
    engine::UiRect::Of(row).GetWorldCorners(rc);
    if (rc[0].y >= viewBottom - 1) continue;
    rowBelow = true;
    const Vec2 outside((rc[0].x + rc[2].x) * 0.5f, std::max(rc[0].y, viewBottom - 20) + 1);
    engine::Button* hit = h->Rt().GetSystem<engine::UiInput>().ButtonAt(outside);
    EXPECT_NE(hit, list->RowButton(level)) << "row " << level << " is touchable outside the viewport";
  }
  EXPECT_TRUE(rowBelow) << "some row reaches past the viewport";

  // A plain tap on a row plays it.
  Tap(list->RowButton(1)->GameObject());
  h->Frames(3);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->CurrentLevel(), 1);
}

}  // namespace
