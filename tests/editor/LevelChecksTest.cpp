/*
 * Runs LevelChecks on sound levels, on starter levels broken in one way each, and beside a level
 * that is being played. A broken level is made through ItemEdits, or through a raw `Apply` where
 * ItemEdits would refuse the change, and the single problem that comes back is compared field by
 * field. A log sink listens during the checks, because problems have to come back as results and
 * not as log lines.
 */
#include <gtest/gtest.h>

#include <functional>

#include "actors/Player.h"
#include "editor/EditorDocument.h"
#include "editor/ItemEdits.h"
#include "editor/LevelChecks.h"
#include "engine/core/Log.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/GameTemplates.h"
#include "EditorTestSupport.h"

namespace {

using Ombrel::Editor::EditorDocument;
using Ombrel::Editor::ItemEdits;
using Ombrel::Editor::LevelChecks;
using Ombrel::Editor::LevelProblem;
using engine::Vec3;

class LevelChecksTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  static size_t Index(const EditorDocument& doc, const char* id) { return static_cast<size_t>(doc.IndexOf(id)); }
  // Joining the messages lets a test compare with "" to ask for no problems at all, and a failure
  // then prints what was found.
  static std::string Describe(const std::vector<LevelProblem>& problems) {
    std::string s;
    for (const auto& p : problems) s += p.message + "\n";
    return s;
  }
};

// Levels known to be good guard against false alarms: a check that became too strict would show up
// here, with the trace naming the level file.
TEST_F(LevelChecksTest, ShippedAndStarterLevelsHaveNoProblems) {
  EXPECT_EQ(Describe(LevelChecks::Run(*EditorDocument::Starter("new.json"))), "");
  for (const auto& path : editor_test::ShippedLevels()) {
    SCOPED_TRACE(path.filename().string());
    EXPECT_EQ(Describe(LevelChecks::Run(*EditorDocument::Open(path))), "");
  }
}

// Each fault made in the starter level is listed once, on the item it is
// about, with the field to look at.
TEST_F(LevelChecksTest, ListsWhatMakesALevelBroken) {
  // A box of walls closing in a point of the floor.
  const auto wallIn = [](EditorDocument& doc, Vec3 at) {
    // Each Place stores the new wall's index here and the size edit after it uses that index, so
    // the two have to stay in pairs. The walls stand 1.5 away along z and 1.75 along x, leaving
    // the point itself clear, so the fault is one of reach and not of overlap.
    size_t i = 0;
    ASSERT_TRUE(ItemEdits::Place(doc, "WallHorizontal", at + Vec3(0, 0, -1.5f), 0, &i).ok);
    ASSERT_TRUE(ItemEdits::SetPayloadValue(doc, i, "size", 4).ok);
    ASSERT_TRUE(ItemEdits::Place(doc, "WallHorizontal", at + Vec3(0, 0, 1.5f), 0, &i).ok);
    ASSERT_TRUE(ItemEdits::SetPayloadValue(doc, i, "size", 4).ok);
    ASSERT_TRUE(ItemEdits::Place(doc, "WallVertical", at + Vec3(-1.75f, 0, -1.5f), 0, &i).ok);
    ASSERT_TRUE(ItemEdits::SetPayloadValue(doc, i, "size", 2).ok);
    ASSERT_TRUE(ItemEdits::Place(doc, "WallVertical", at + Vec3(1.75f, 0, -1.5f), 0, &i).ok);
    ASSERT_TRUE(ItemEdits::SetPayloadValue(doc, i, "size", 2).ok);
  };
  const struct {
    const char* what;
    std::function<void(EditorDocument&)> make;
    const char* item;  // the id of the item it is about; "" for the level
    // Refused is expected for the payload key the item doesn't take. The other cases are Broken:
    // their records are accepted, but the level can't be played as it should.
    LevelProblem::Kind kind;
    const char* field;
    const char* message;
  } cases[] = {
      {"no player", [](EditorDocument& d) { ItemEdits::Delete(d, {Index(d, "player")}); }, "",
       LevelProblem::Kind::Broken, "", "no player spawn"},
      {"no door", [](EditorDocument& d) { ItemEdits::Delete(d, {Index(d, "exit")}); }, "",
       LevelProblem::Kind::Broken, "", "no exit door"},
      {"chest in a wall",
       [](EditorDocument& d) { ItemEdits::SetPosition(d, Index(d, "chest_1"), {4.25f, 0, 4}); }, "chest_1",
       LevelProblem::Kind::Broken, "position", "the chest overlaps a wall"},
      {"door in a wall", [](EditorDocument& d) { ItemEdits::SetPosition(d, Index(d, "exit"), {0, 0, 12.5f}); },
       "exit", LevelProblem::Kind::Broken, "position", "doorway overlaps a wall"},
      {"chest walled in", [&](EditorDocument& d) { wallIn(d, d.At(Index(d, "chest_1")).Position()); }, "chest_1",
       LevelProblem::Kind::Broken, "position", "cannot reach the chest"},
      {"chest off the floor", [](EditorDocument& d) { ItemEdits::SetPosition(d, Index(d, "chest_1"), {30, 0, 4}); },
       "chest_1", LevelProblem::Kind::Broken, "position", "cannot reach the chest"},
      {"door walled in", [&](EditorDocument& d) { wallIn(d, d.At(Index(d, "exit")).Position()); }, "exit",
       LevelProblem::Kind::Broken, "position", "cannot reach the exit door"},
      {"a key the item has not",
       [](EditorDocument& d) {
         // SetPayloadValue would refuse a key the item hasn't, so the record is replaced directly.
         // `Apply` takes a label, the records before and the records after, each with its index.
         // The chest just placed is the last record, hence `Count() - 1`.
         ItemEdits::Place(d, "Chest", {-2, 0, 0});
         d.Apply({"raw", {{d.Count() - 1, d.At(d.Count() - 1)}},
                  {{d.Count() - 1, d.At(d.Count() - 1).WithId("odd").WithPayload({{"colour", 3}})}}});
       },
       "odd", LevelProblem::Kind::Refused, "payload.colour", "payload key 'colour' is not a setting of this item"},
      {"a route that is not there",
       [](EditorDocument& d) {
         // The edit accepts the name of a route without looking for it, which leaves a dangling
         // reference for the checks to find.
         size_t guard = 0;
         ItemEdits::Place(d, "GuardMelee", {-2, 0, 6}, 0, &guard);
         ItemEdits::SetId(d, guard, "lost");
         ItemEdits::SetPayloadValue(d, guard, "waypointId", "nowhere");
       },
       "lost", LevelProblem::Kind::Broken, "payload.waypointId", "the route 'nowhere' it patrols is not in the level"},
      {"an id twice", [](EditorDocument& d) { ItemEdits::Paste(d, {d.At(Index(d, "chest_1"))}, {-5, 0, 0});
                                              // A paste gives its copy a fresh id and SetId
                                              // refuses a taken one, so the double id has to be
                                              // written with a raw step.
                                              d.Apply({"raw", {{d.Count() - 1, d.At(d.Count() - 1)}},
                                                       {{d.Count() - 1, d.At(d.Count() - 1).WithId("chest_1")}}}); },
       "", LevelProblem::Kind::Broken, "id", "is record 6's too"},
      {"a second player",
       [](EditorDocument& d) {
         // With an id of its own, the added player can be told from the original, and the problem
         // has to point at the added one.
         size_t second = 0;
         ItemEdits::Place(d, "Player", {-2, 0, 0}, 0, &second);
         ItemEdits::SetId(d, second, "second");
       },
       "second", LevelProblem::Kind::Broken, "template", "a second player; the level plays record 1's alone"},
  };
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    // Only errors are gathered here; a warning from the checks doesn't fail a case.
    if (level >= engine::LogLevel::Error) errors.emplace_back(line);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh starter level, so faults don't pile up and exactly one problem
    // can be asked for.
    auto doc = EditorDocument::Starter("new.json");
    c.make(*doc);
    // Cleared after the fault is made, so that only what the checks themselves log is counted.
    errors.clear();
    const auto problems = LevelChecks::Run(*doc);
    EXPECT_EQ(errors, std::vector<std::string>{}) << "what is wrong is told as a problem, not logged";
    // Exactly one: a fault must not draw others after it, so a chest inside a wall isn't also
    // listed as out of reach. It has to be an ASSERT because `problems[0]` is read next.
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    const LevelProblem& p = problems[0];
    EXPECT_EQ(p.kind, c.kind);
    // True when the id isn't the empty string, as this looks at its first character.
    if (*c.item) {
      EXPECT_EQ(p.id, c.item);
      ASSERT_GE(p.item, 0);
      EXPECT_EQ(doc->At(static_cast<size_t>(p.item)).Id(), c.item);
    } else if (p.field != "id") {
      // A problem of the whole level carries -1. The double id is left out of this check: its two
      // records share one id, so the table can't say by id which is meant.
      EXPECT_EQ(p.item, -1);
    }
    EXPECT_EQ(p.field, c.field);
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    EXPECT_EQ(p.message.rfind("new.json: ", 0), 0u) << p.message;
  }
  // The sink writes into `errors`, so it is taken out before that vector goes out of scope.
  engine::Log::RemoveSink(sink);
}

// The editor checks and edits beside a running level (the editor's own
// view of it, a game being played) without touching it: its player stays
// the scene's player, and nothing is logged.
TEST_F(LevelChecksTest, RunBesideARunningLevel) {
  Ombrel::RegisterGameTemplates();
  auto doc = EditorDocument::Starter("new.json");
  // The level is brought up in order: a stage, the compile into it, `Ready`, then one frame, after
  // which there is a player instance to watch.
  auto* stage = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
  Plexa::LevelSource::Compile(doc->Text(), "running", *stage, Plexa::ItemInstantiator::Func());
  stage->Ready();
  h.Frame();
  const auto* player = Ombrel::Actors::Player::Instance();
  ASSERT_NE(player, nullptr);
  std::vector<std::string> logged;
  // The sink is added once the level is up, so lines from its start don't count. It is stricter
  // than the one in the table test, as warnings fail here too.
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Warning) logged.emplace_back(line);
  });
  EXPECT_EQ(Describe(LevelChecks::Run(*doc)), "");
  // Renaming the player changes the document only; the stage was compiled from the earlier text
  // and must not notice.
  EXPECT_TRUE(ItemEdits::SetId(*doc, Index(*doc, "player"), "hero").ok);
  EXPECT_EQ(EditorDocument::FromText(doc->Text(), "again")->Text(), doc->Text());
  // One more frame is run with the sink still in place, to catch anything the checks left behind
  // that shows only when the level goes on.
  h.Frame();
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(logged, std::vector<std::string>());
  // The pointer has to be the same one, not merely non-null: a player made for the checks must not
  // have taken over as the instance.
  EXPECT_EQ(Ombrel::Actors::Player::Instance(), player);
}

}  // namespace
