/*
 * Builds a throwaway game for each test: a harness with its runtime, a temporary data folder, and
 * helpers that write levels, boot them and play them by pointer. SetUp makes the harness and
 * folder, Levels compiles sources into that folder, and Boot loads the startup scene and expects a
 * ready stage, so a test calls Levels, then Boot, before it touches the game. The pointer helpers
 * feed the global input state and step the runtime, so game time moves only as a test steps it.
 */
#pragma once
// A game booted from level sources written by the test: the real templates,
// scenes and data path, stepped at a fixed frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "support/TestEnemy.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

class PlayFixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  // Tests may replace it midway to get another frame length; the new runtime then needs its scenes
  // registered again, while the files in dir stay.
  std::unique_ptr<testing_support::Harness> h;

  void SetUp() override {
    h = std::make_unique<testing_support::Harness>(1.0f / 60.0f);
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(h->Rt());
    // The process id and test name keep test processes running side by side out of each other's
    // folder.
    dir = std::filesystem::temp_directory_path() /
          ("play_test_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    engine::Storage::SetDataFolder(dir);
    engine::Storage::SetPersistentFolder(dir / "user");
    Write("Config/app.json",
          R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app", "socialAppId": "1",)"
          R"( "securePrefsKey": "play test key 01", "securePrefsSerializeKey": "play test key 02"})");
  }
  // Also called in the middle of a test, followed by SetUp, to start over from an empty folder.
  // The harness goes first, while its storage folders are still set and on disk.
  void TearDown() override {
    h.reset();
    engine::Storage::SetDataFolder({});
    engine::Storage::SetPersistentFolder({});
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, text));
  }
  // Level sources, one per level number from 1.
  void Levels(const std::vector<std::string>& sources) {
    Write("Chapters/main.json",
          R"({"chapters": [{"levelType": "main", "levelCount": )" + std::to_string(sources.size()) + "}]}");
    engine::Object* scratch = h->Rt().CreateObject("scratch");
    auto* stage = scratch->AddComponent<Plexa::Stage>();
    for (size_t i = 0; i < sources.size(); ++i) {
      const auto bytes = Plexa::LevelSource::Compile(sources[i], "test level", *stage,
                                                     Plexa::ItemInstantiator::Func());
      ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / "Levels/main" / ("level_" + std::to_string(i + 1) + ".txt"),
                                                 bytes.data(), bytes.size()));
      // A fresh stage for each source, so that nothing compiled for one level is left on the stage
      // for the next.
      h->Rt().DestroyImmediate(scratch);
      scratch = h->Rt().CreateObject("scratch");
      stage = scratch->AddComponent<Plexa::Stage>();
    }
    h->Rt().DestroyImmediate(scratch);
  }
  void Boot() {
    h->Rt().LoadSceneNow(Ombrel::GameScenes::Startup);
    h->Frames(2);
    ASSERT_NE(Ombrel::GameController::Instance(), nullptr);
    ASSERT_TRUE(Game()->stage->IsReady());
  }
  static Ombrel::GameController* Game() { return Ombrel::GameController::Instance(); }
  static Ombrel::Items::Actor* Player() { return Ombrel::Actors::Player::PlayerActor(); }
  // Null when the stage's flow is of another type, so LevelEnemy needs a booted main level.
  static Ombrel::Flows::MainFlow* Flow() { return dynamic_cast<Ombrel::Flows::MainFlow*>(Game()->stage->Flow()); }
  // A test-only enemy at `at`, counted among the level's enemies as if the
  // level had spawned it: the alert lasts while it lives.
  Ombrel::Items::Actor* LevelEnemy(const engine::Vec3& at) {
    Ombrel::Items::Actor* enemy = testing_support::MakeTestEnemy(h->Rt(), at);
    Flow()->allEnemy.emplace_back(enemy);
    return enemy;
  }

  // The pointer as a finger: press, move, release, one frame each step.
  void Press(float x, float y) {
    engine::Input::BeginFrame();
    engine::Input::OnPointerPress({x, y});
    h->Rt().Step(h->FrameSeconds());
  }
  void HoldAt(float x, float y, int frames) {
    for (int i = 0; i < frames; ++i) {
      // BeginFrame opens each input frame before its event. The pointer jumps to the point in the
      // first frame and rests there: 60 frames hold it for one second.
      engine::Input::BeginFrame();
      engine::Input::OnPointerMove({x, y});
      h->Rt().Step(h->FrameSeconds());
    }
  }
  void Release() {
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(engine::Input::PointerPosition());
    h->Rt().Step(h->FrameSeconds());
  }
};

// A 10 by 20 floor with the player at the origin; `extra` adds items.
inline std::string FloorLevel(const std::string& extra = "") {
  // `extra` is one or more item objects joined by commas, without a leading one; the comma before
  // it is added here, only when there is something to follow.
  return R"({"levelType": "main", "items": [
    {"template": "Ground", "position": [-5, 0, -5], "payload": {"size": {"x": 10, "y": 20}}},
    {"template": "Player", "id": "player", "position": [0, 0, 0]})" +
         (extra.empty() ? "" : ",\n" + extra) + "]}";
}
