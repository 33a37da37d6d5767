#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "EditorDriver.h"
#include "EditorTestSupport.h"
#include "actors/Actor.h"
#include "actors/Player.h"
#include "editor/ChecksPanel.h"
#include "editor/EditorDocument.h"
#include "editor/EditorStage.h"
#include "editor/ItemEdits.h"
#include "editor/InspectorView.h"
#include "editor/WinReportPanel.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "framework/LocalizedText.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/LevelTitle.h"
#include "game/MainFlow.h"
#include "stage/Stage.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Ombrel::Editor::EditorKeys;

fs::path TestFolder() {
  const fs::path dir = fs::temp_directory_path() /
                       ("editor_ui_" + std::to_string(getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

Ombrel::Editor::Json ItemEditsPayload(const Ombrel::Editor::EditorDocument& doc, size_t item) {
  return Ombrel::Editor::ItemEdits::EffectivePayload(doc, item);
}

std::string Read(const fs::path& p) { return engine::Storage::ReadAllText(p).value_or("<unreadable>"); }

// What the game's level title shows, or "<none>" without one.
std::string TitleShown(engine::Runtime& rt) {
  const auto* title = rt.FindComponent<Ombrel::LevelTitle>();
  const auto* label = title ? title->label.Get() : nullptr;
  const engine::Text* text = label ? label->text.Get() : nullptr;
  return text ? text->text : "<none>";
}

// The error shown beside the inspector's field of `path`.
std::string FieldError(EditorDriver& d, const std::string& path) {
  for (const auto& f : d.View().Inspector().Fields())
    if (f.path == path) return f.error;
  return "<no field " + path + ">";
}

class EditorUiTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = TestFolder(); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // An empty level source in the editor's own layout.
  std::string WriteEmpty(const fs::path& file) {
    std::string text;
    {
      testing_support::Harness h;
      Ombrel::RegisterGameTemplates();
      text = Ombrel::Editor::EditorDocument::FromText(R"({"levelType": "main", "items": []})", "empty")->Text();
    }
    EXPECT_TRUE(engine::Storage::WriteAllText(file, text));
    return text;
  }
  fs::path dir;
};

// A small level made from an empty file by the pointer and keys alone: the
// floor, walls, spawn, two chests, a door and a guard patrolling a route of
// three points. It is saved, compiles with the level tool, the automated
// player wins it on both routes, and undoing every step gives the empty
// file back byte for byte.
TEST_F(EditorUiTest, BuildsAWinnableLevelFromAnEmptyFileAndUndoesItAll) {
  const fs::path file = dir / "level.json";
  const std::string empty = WriteEmpty(file);
  EditorDriver d(file);
  auto& view = d.View();
  ASSERT_EQ(view.Document().Count(), 0u);
  d.Key('t');  // straight from above
  ASSERT_TRUE(view.Camera().topDown);

  d.Place("Ground", -5, -10);
  ASSERT_EQ(view.Document().Count(), 1u);
  ASSERT_EQ(view.Selection(), std::vector<size_t>{0});
  d.SetField("field|0|size|/x", "10");
  d.SetField("field|0|size|/y", "22");
  d.SetField("id|0", "floor");
  d.Place("Player", 0, -7);
  d.Place("WallVertical", -4.5f, -10);
  d.SetField("field|2|size|", "22");
  d.Place("WallVertical", 4.5f, -10);
  d.SetField("field|3|size|", "22");
  d.Place("WallHorizontal", 0, -9.5f);
  d.SetField("field|4|size|", "8");
  d.Place("WallHorizontal", 0, 11.5f);
  d.SetField("field|5|size|", "8");
  d.Place("Chest", 3, -2);
  d.SetField("id|6", "chest_1");
  d.Place("Chest", -3, 4);
  d.SetField("id|7", "chest_2");
  d.Place("Door", 0, 10);
  d.SetField("id|8", "exit");

  // The route: placed with two points, a third added in the inspector, then
  // two of them dragged in the view.
  d.Place("Waypoints", -2.5f, 6);
  d.SetField("id|9", "route_1");
  d.TapButton("+ route|9");
  d.Aim(0.5f, 6.5f);
  d.Drag(d.Ground(-0.5f, 6), d.Ground(2.5f, 6));
  d.Drag(d.Ground(0.5f, 6), d.Ground(0, 8));
  d.SetField("route|9|2|wait", "2");
  d.Place("GuardMelee", -2.5f, 6);
  d.SetField("field|10|waypointId|", "route_1");

  const auto& doc = view.Document();
  ASSERT_EQ(doc.Count(), 11u);
  EXPECT_EQ(doc.At(6).Id(), "chest_1");
  ASSERT_EQ(doc.At(9).Payload()["points"].size(), 3u) << doc.Text();
  EXPECT_EQ(doc.At(9).Payload()["points"][1]["x"].get<float>(), 2.5f) << doc.Text();
  EXPECT_EQ(doc.At(9).Payload()["points"][2]["z"].get<float>(), 8.0f) << doc.Text();
  EXPECT_TRUE(doc.IsDirty());

  d.Key('s', /*ctrl=*/true);
  EXPECT_FALSE(doc.IsDirty());
  const std::string saved = Read(file);
  EXPECT_EQ(saved, doc.Text());
  const auto compiled = testing_support::ProgramRun::Of(std::string(LEVELC_PROGRAM) + " compile '" + file.string() +
                                                        "' '" + (dir / "level.txt").string() + "'");
  ASSERT_EQ(compiled.code, 0) << compiled.output;
  d.Frames(10);
  EXPECT_TRUE(view.Checks().Lines().empty()) << view.Checks().Lines()[0].text;

  // "Can it be won?", from its button; the automated player plays in the
  // background while the editor runs on.
  d.TapButton("Tool Can it be won?");
  for (int i = 0; i < 6000 && view.Report().Title().find("playing") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d.Frame();
  }
  std::string lines;
  for (const auto& l : view.Report().Lines()) lines += l.text + "\n";
  EXPECT_EQ(view.Report().Title().rfind("Can it be won? Yes", 0), 0u) << view.Report().Title() << "\n" << lines;
  EXPECT_NE(lines.find("fight: won"), std::string::npos) << lines;
  EXPECT_NE(lines.find("stealth: won"), std::string::npos) << lines;

  // Every step undone by Ctrl+Z gives back the empty file.
  int steps = 0;
  while (doc.History().CanUndo() && steps < 200) {
    d.Key('z', true);
    ++steps;
  }
  EXPECT_GT(steps, 20);
  EXPECT_EQ(doc.Count(), 0u);
  d.Key('s', true);
  EXPECT_EQ(Read(file), empty);
  // And Ctrl+Shift+Z and Ctrl+Y take them again.
  d.Key('z', true, true);
  d.Key('y', true);
  EXPECT_EQ(doc.Count(), 1u);
}

// A value the level tool refuses, typed into the inspector, is shown
// beside its field with the tool's reason and changes nothing.
TEST_F(EditorUiTest, InspectorRefusesBadValuesBesideTheField) {
  const fs::path file = dir / "level.json";
  WriteEmpty(file);
  EditorDriver d(file);
  d.Place("WallHorizontal", 0, 0);
  d.Place("Chest", 2, 0);
  const std::string before = d.View().Document().Text();
  // The level tool's own reasons, after "record <item>: ".
  struct Case {
    size_t item;
    std::string path, typed, reason;
  };
  const Case cases[] = {
      {0, "field|0|size|", "100000000", "beyond the 500 units an item may measure"},
      {0, "field|0|size|", "abc", "'size' is not a number"},
      {1, "field|1|interactableData|/interactCount", "2.5", "'interactableData.interactCount' is not an integer"},
      {0, "pos|0|x", "1e30", "outside the 2000 units a level may reach"},
  };
  for (const Case& c : cases) {
    d.Tap(d.Aim(c.item == 0 ? 0.0f : 2.0f, 0));
    ASSERT_EQ(d.View().Selection(), std::vector<size_t>{c.item});
    d.SetField(c.path, c.typed);
    const std::string error = FieldError(d, c.path);
    EXPECT_EQ(error.rfind("record " + std::to_string(c.item) + ": ", 0), 0u) << c.path << " = " << c.typed << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << " = " << c.typed << ": " << error;
    EXPECT_EQ(d.View().Document().Text(), before) << c.path << " = " << c.typed;
  }
}

// Selection by tap, Shift and box; copy, paste and delete; the turn handle.
TEST_F(EditorUiTest, SelectsCopiesPastesDeletesAndTurns) {
  const fs::path file = dir / "level.json";
  WriteEmpty(file);
  EditorDriver d(file);
  d.Key('t');
  d.Place("Chest", -2, 0);
  d.Place("Chest", 2, 0);
  auto& view = d.View();
  auto& doc = view.Document();
  d.Aim(0, 0);
  d.Tap(d.Ground(-2, 0));
  EXPECT_EQ(view.Selection(), std::vector<size_t>({0}));
  d.Frame([&] { engine::Input::OnKeyPress(EditorKeys::LeftShift); });
  d.Tap(d.Ground(2, 0));
  d.Frame([&] { engine::Input::OnKeyRelease(EditorKeys::LeftShift); });
  EXPECT_EQ(view.Selection(), std::vector<size_t>({0, 1}));
  d.Tap(d.Ground(0, 2.5f));  // empty ground: nothing
  EXPECT_TRUE(view.Selection().empty());
  d.Drag(d.Ground(-3.5f, 1.5f), d.Ground(3.5f, -1.5f));  // a box round both
  EXPECT_EQ(view.Selection(), std::vector<size_t>({0, 1}));

  d.Key('c', true);
  d.Key('v', true);
  ASSERT_EQ(doc.Count(), 4u);
  EXPECT_EQ(view.Selection(), std::vector<size_t>({2, 3}));
  d.Key(EditorKeys::Delete);
  EXPECT_EQ(doc.Count(), 2u);

  // A drag moves the selection by whole snap steps.
  d.Tap(d.Ground(2, 0));
  d.Drag(d.Ground(2, 0), d.Ground(3.1f, 1.05f));
  EXPECT_EQ(doc.At(1).Position(), engine::Vec3(3, 0, 1));
  // The turn knob, dragged to the item's right, turns it a quarter (to
  // the nearest 15 degrees).
  engine::Vec2 knob;
  ASSERT_TRUE(view.TurnKnob(knob));
  const engine::Vec3 p = doc.At(1).Position();
  d.Drag(d.Ground(knob.x, knob.y), d.Ground(p.x + 1.5f, p.z + 0.1f));
  EXPECT_NEAR(doc.At(1).Yaw(), 90, 1e-3);
  // Each of those is one step back.
  for (int i = 0; i < 3; ++i) d.Key('z', true);
  EXPECT_EQ(doc.Count(), 4u);
}

// A camera's sweep and a laser's beams are lists of their own in the
// inspector; the sweep's steps are knobs in the view as well.
TEST_F(EditorUiTest, EditsSweepsAndBeamsInTheInspectorAndTheView) {
  const fs::path file = dir / "level.json";
  WriteEmpty(file);
  EditorDriver d(file);
  d.Key('t');
  auto& doc = d.View().Document();
  d.Place("SurveillanceCamera", 0, 0);
  ASSERT_EQ(doc.Count(), 1u);
  const size_t steps = ItemEditsPayload(doc, 0)["degree"].size();
  d.TapButton("+ sweep|0");
  ASSERT_EQ(ItemEditsPayload(doc, 0)["degree"].size(), steps + 1);
  d.SetField("sweep|0|0|degree", "-30");
  d.SetField("sweep|0|0|wait", "2.5");
  EXPECT_EQ(ItemEditsPayload(doc, 0)["degree"][0].get<float>(), -30.0f);
  EXPECT_EQ(ItemEditsPayload(doc, 0)["waitDuration"][0].get<float>(), 2.5f);
  // The first step's knob, three units out at -30 degrees, dragged to +x
  // turns that step to 90.
  const float a = -30 * 3.14159265f / 180;
  d.Aim(0, 0);
  d.Drag(d.Ground(3 * std::sin(a), 3 * std::cos(a)), d.Ground(3, 0));
  EXPECT_NEAR(ItemEditsPayload(doc, 0)["degree"][0].get<float>(), 90, 1e-3);
  d.TapButton("x sweep|0|0");
  EXPECT_EQ(ItemEditsPayload(doc, 0)["degree"].size(), steps);

  d.Place("LaserTriple", 0, -4);
  const size_t laser = doc.Count() - 1;
  const std::string at = std::to_string(laser);
  const bool lit = ItemEditsPayload(doc, laser)["turnOnLaser"][1].get<bool>();
  d.TapButton("Toggle beam|" + at + "|1|alwaysOn");
  EXPECT_EQ(ItemEditsPayload(doc, laser)["turnOnLaser"][1].get<bool>(), !lit);
  d.SetField("beam|" + at + "|2|duration", "1.75");
  EXPECT_EQ(ItemEditsPayload(doc, laser)["duration"][2].get<float>(), 1.75f);
}

// Closing the window with unsaved changes warns once; asked again, or
// with nothing unsaved, it closes.
TEST_F(EditorUiTest, WarnsOnceBeforeClosingWithUnsavedChanges) {
  const fs::path file = dir / "level.json";
  WriteEmpty(file);
  EditorDriver d(file);
  auto& view = d.View();
  EXPECT_TRUE(view.RequestClose());
  d.Place("Chest", 0, 0);
  EXPECT_FALSE(view.RequestClose());
  d.Frame();
  EXPECT_NE(d.Find("Close warning"), nullptr);
  EXPECT_TRUE(view.RequestClose());
  d.TapButton("Close warning");  // go on editing
  EXPECT_EQ(d.Find("Close warning"), nullptr);
  // A new change warns again; once saved (or undone to the file as it
  // was), nothing does.
  d.Place("Chest", 2, 0);
  EXPECT_FALSE(view.RequestClose());
  d.Key('s', true);
  EXPECT_TRUE(view.RequestClose());
  d.Key(EditorKeys::Delete);
  d.Key('z', true);
  EXPECT_TRUE(view.RequestClose());
}

// F5 plays the level in the game itself; Escape comes back to editing
// where it was, and the level shown again is the editor's.
TEST_F(EditorUiTest, PlaysInTheGameAndComesBack) {
  const fs::path file = dir / "new_level.json";
  EditorDriver d(file);  // a missing file: the starter level
  auto& view = d.View();
  std::string error;
  ASSERT_GT(view.Document().Count(), 4u);
  d.Tap(d.Aim(view.Document().At(1).Position().x, view.Document().At(1).Position().z));
  const auto selection = view.Selection();
  struct AlarmSwitch {
    ~AlarmSwitch() { Ombrel::DevSwitches::alarmAfterSeconds = -1; }
  } putBack;
  ASSERT_TRUE(Ombrel::DevSwitches::Apply("alarm", "0.5", error)) << error;
  d.Key(EditorKeys::F5);
  d.Frames(5);
  ASSERT_TRUE(view.IsPlaying());
  auto* game = Ombrel::GameController::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->stage->IsReady());
  // The game's switches hold there: "--set alarm=0.5" raises the alarm.
  EXPECT_FALSE(game->IsAlertExecuted());
  d.Frames(45);
  EXPECT_TRUE(game->IsAlertExecuted());
  EXPECT_EQ(TitleShown(d.Rt()), "NEW LEVEL") << "a level without a number is called by its name";
  d.Key(EditorKeys::Escape);
  d.Frames(5);
  EXPECT_FALSE(view.IsPlaying());
  EXPECT_EQ(Ombrel::GameController::Instance(), nullptr);
  EXPECT_EQ(view.Selection(), selection);
  EXPECT_NE(view.Stage().ItemObject(0), nullptr);
  EXPECT_FALSE(fs::exists(file));  // playing saves nothing
}

// The inspector takes part of what the level had (upright its lower part,
// lying its right side): the level is fitted into what is left while it
// shows and back when it goes, unless the view was moved by hand.
TEST_F(EditorUiTest, TheLevelFitsBesideTheInspectorUnlessMovedByHand) {
  const fs::path file = dir / "level_31.json";
  fs::copy_file(editor_test::ShippedLevel(31), file);
  for (const engine::Vec2 size : {engine::Vec2(540, 960), engine::Vec2(1280, 800)}) {
  SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
  EditorDriver d(file, static_cast<int>(size.x), static_cast<int>(size.y));
  auto& view = d.View();
  auto fits = [&] {
    engine::Vec2 lo, hi;
    if (!view.Stage().Extent(view.Camera().Cam(), lo, hi)) return false;
    const engine::Vec4 free = view.FreeArea();
    for (const engine::Vec2& corner : {lo, hi, engine::Vec2(lo.x, hi.y), engine::Vec2(hi.x, lo.y)}) {
      const engine::Vec2 at = view.Camera().ScreenPoint(engine::Vec3(corner.x, 0, corner.y));
      if (at.x < free.x || at.y < free.y || at.x > free.x + free.z || at.y > free.y + free.w) return false;
    }
    return true;
  };
  ASSERT_TRUE(fits());
  const float alone = view.Camera().worldWidth;
  const engine::Vec4 whole = view.FreeArea();
  const size_t chest = static_cast<size_t>(view.Document().IndexOf("chest_1"));
  d.Tap(d.Ground(view.Document().At(chest).Position().x, view.Document().At(chest).Position().z));
  ASSERT_EQ(view.Selection(), std::vector<size_t>{chest});
  d.Frames(2);
  EXPECT_LT(view.FreeArea().z * view.FreeArea().w, whole.z * whole.w * 0.8f) << "the inspector takes its part";
  EXPECT_TRUE(fits()) << "with the inspector";
  d.Key(EditorKeys::Escape);
  d.Frames(2);
  EXPECT_TRUE(fits()) << "without it again";
  EXPECT_FLOAT_EQ(view.Camera().worldWidth, alone);
  // Moved by hand: the view keeps the designer's width.
  const engine::Vec2 before = view.Camera().focus;
  d.Key(engine::Input::Key::Left);
  d.Frames(2);
  ASSERT_NE(view.Camera().focus, before);
  d.Tap(d.Ground(view.Document().At(chest).Position().x, view.Document().At(chest).Position().z));
  d.Frames(2);
  EXPECT_EQ(view.Selection(), std::vector<size_t>{chest});
  EXPECT_FLOAT_EQ(view.Camera().worldWidth, alone);
  }
}

// A second player placed: the editor's stage leaves it out and says so
// beside it, the checks list it, the game is not started on it, and
// nothing of it is logged as an error.
TEST_F(EditorUiTest, ASecondPlayerIsLeftOutAndToldNotLogged) {
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Error) errors.emplace_back(line);
  });
  EditorDriver d(dir / "level_31.json");  // the starter level: one player
  auto& view = d.View();
  const size_t second = view.Document().Count();
  d.Place("Player", 2, 0);
  ASSERT_EQ(view.Document().Count(), second + 1);
  d.Frames(10);  // the checks run once the edits settle
  ASSERT_EQ(view.Stage().Problems().size(), 1u);
  EXPECT_EQ(view.Stage().Problems()[0].item, static_cast<long long>(second));
  EXPECT_NE(view.Stage().Problems()[0].reason.find("a second player"), std::string::npos);
  EXPECT_EQ(view.Stage().ItemObject(second), nullptr);
  d.Key(EditorKeys::F5);
  d.Frames(3);
  EXPECT_FALSE(view.IsPlaying());
  EXPECT_EQ(errors, std::vector<std::string>{});
  engine::Log::RemoveSink(sink);
}

// Each play from the editor plays the level as it is now, is called by the
// level's number, and comes back by itself once the level is won or lost,
// saying which.
TEST_F(EditorUiTest, EachPlayTakesTheEditedLevelAndEndsWhenWonOrLost) {
  EditorDriver d(dir / "level_31.json");  // a missing file: the starter level
  auto& view = d.View();
  const long long chest = view.Document().IndexOf("chest_1");
  ASSERT_GE(chest, 0);
  auto play = [&] {
    d.Key(EditorKeys::F5);
    d.Frames(5);
    EXPECT_TRUE(view.IsPlaying()) << view.Status();
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    EXPECT_TRUE(game && game->stage && game->stage->IsReady());
    EXPECT_EQ(TitleShown(d.Rt()), "LEVEL 31");
    return game;
  };
  auto backToEditing = [&](int frames) {
    for (int i = 0; i < frames && view.IsPlaying(); ++i) d.Frames(1);
    d.Frames(3);
    EXPECT_FALSE(view.IsPlaying());
    EXPECT_EQ(Ombrel::GameController::Instance(), nullptr);
    return view.Status();
  };

  Ombrel::GameController* game = play();
  ASSERT_NE(game, nullptr);
  EXPECT_NE(game->stage->FindItemByID("chest_1"), nullptr);
  auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow());
  ASSERT_NE(flow, nullptr);
  flow->CompleteLevel();  // as the door does
  EXPECT_EQ(backToEditing(5), "Played: the level was won");

  // The chest taken out: the next play is of the level without it.
  d.Tap(d.Aim(view.Document().At(chest).Position().x, view.Document().At(chest).Position().z));
  ASSERT_EQ(view.Selection(), std::vector<size_t>{static_cast<size_t>(chest)});
  d.Key(EditorKeys::Delete);
  ASSERT_EQ(view.Document().IndexOf("chest_1"), -1);
  game = play();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->stage->FindItemByID("chest_1"), nullptr);
  Ombrel::Items::Actor* player = Ombrel::Actors::Player::PlayerActor();
  ASSERT_NE(player, nullptr);
  player->Kill();
  d.Frames(30);
  EXPECT_TRUE(view.IsPlaying()) << "the death shows first";
  EXPECT_EQ(backToEditing(120), "Played: the player died");
}

}  // namespace

namespace {

// For scripts: a headless run on a missing file writes the starter level
// at exit; on a file that exists it writes nothing.
TEST(EditorProgramTest, HeadlessRunOnAMissingFileWritesTheStarterLevel) {
  const fs::path dir = TestFolder();
  const fs::path file = dir / "level_31.json";
  const std::string run = std::string(OMBREL_PROGRAM) + " --edit '" + file.string() + "' --headless --frames 3";
  const auto first = testing_support::ProgramRun::Of(run);
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string written = Read(file);
  {
    testing_support::Harness h;
    Ombrel::RegisterGameTemplates();
    EXPECT_EQ(written, Ombrel::Editor::EditorDocument::Starter(file.string())->Text());
  }
  ASSERT_TRUE(engine::Storage::WriteAllText(file, written + "\n"));
  const auto second = testing_support::ProgramRun::Of(run);
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_EQ(Read(file), written + "\n");
  const auto help = testing_support::ProgramRun::Of(std::string(OMBREL_PROGRAM) + " --help");
  EXPECT_NE(help.output.find("--edit FILE"), std::string::npos) << help.output;
  fs::remove_all(dir);
}


// An editing session is recorded and replayed as a game's: the replay of
// the same start ends as recorded; one that starts from another level (a
// guard more) ends otherwise, with status 3.
TEST(EditorProgramTest, EditingSessionsReplayToTheRecordedState) {
  const fs::path dir = TestFolder();
  const std::string program = OMBREL_PROGRAM;
  const auto record = testing_support::ProgramRun::Of(program + " --edit '" + (dir / "a.json").string() +
                                                      "' --headless --frames 20 --record '" + (dir / "rec.txt").string() + "'");
  ASSERT_EQ(record.code, 0) << record.output;
  const std::string replay = " --replay '" + (dir / "rec.txt").string() + "' --headless";
  const auto same = testing_support::ProgramRun::Of(program + " --edit '" + (dir / "b.json").string() + "'" + replay);
  EXPECT_EQ(same.code, 0) << same.output;
  EXPECT_NE(same.output.find("The replay ends as recorded"), std::string::npos) << same.output;

  std::string other = Read(dir / "a.json");
  const std::string guard = R"(    {"template": "GuardMelee", "position": [0, 0, 5]},)";
  other.insert(other.find("\n    {") + 1, guard + "\n");
  ASSERT_TRUE(engine::Storage::WriteAllText(dir / "c.json", other));
  const auto differs = testing_support::ProgramRun::Of(program + " --edit '" + (dir / "c.json").string() + "'" + replay);
  EXPECT_EQ(differs.code, 3) << differs.output;
  fs::remove_all(dir);
}

}  // namespace
