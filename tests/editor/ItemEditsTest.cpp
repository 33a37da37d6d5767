/*
 * Exercises ItemEdits on documents opened from shipped levels and judges every result by the
 * document's text, its records and its undo history. A test looks up record indices by id, hands
 * them to the edits and checks the returned EditResult before it looks at the document. Undo,
 * redo, grouping, saving and the change event are then checked on the steps those edits left.
 * GridSnap is tested last and by itself, as plain arithmetic with no document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "editor/EditorDocument.h"
#include "editor/GridSnap.h"
#include "editor/ItemEdits.h"
#include "support/Harness.h"
#include "EditorTestSupport.h"

namespace {

using Ombrel::Editor::EditorDocument;
using Ombrel::Editor::EditResult;
using Ombrel::Editor::ItemEdits;
using Ombrel::Editor::Json;
using engine::Vec3;

class ItemEditsTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  std::unique_ptr<EditorDocument> Level(int n) {
    return EditorDocument::Open(editor_test::ShippedLevel(n));
  }
  // Lines of `b` that are not the line of `a` at the same place (the two
  // have as many lines).
  static int ChangedLines(const std::string& a, const std::string& b) {
    // Both texts are read in step and the lines that differ are counted, so "p\nq\n" against
    // "p\nr\n" gives 1.
    std::istringstream x(a), y(b);
    std::string l, m;
    int changed = 0;
    while (std::getline(x, l) && std::getline(y, m)) changed += l != m;
    // The loop stops reading `b` once `a` has run out, so one more read shows whether `b` goes on.
    // If it does, as with "p\n" against "p\nq\n", the result is -1, which no expected count can
    // match.
    return x.eof() && !std::getline(y, m) ? changed : -1;
  }
  static size_t Index(const EditorDocument& doc, const char* id) {
    const long long i = doc.IndexOf(id);
    // An ASSERT can't be used in a function that returns a value, so a missing id is recorded as a
    // failure here and the test runs on.
    EXPECT_GE(i, 0) << id;
    return static_cast<size_t>(i);
  }
};

// Every kind of edit, one step each, on a shipped level with a route, a
// laser, a camera and a guard; undone step by step it is the file it was,
// byte for byte, and redone it is the edited level again.
TEST_F(ItemEditsTest, EditsUndoneStepByStepGiveBackTheFile) {
  auto doc = Level(20);
  const std::string original = doc->Text();
  // These indices are looked up once and used through the whole list of edits, so the test relies
  // on place and paste leaving the existing records where they are. The delete stands last, after
  // the final use of them.
  const size_t route = Index(*doc, "hall_1_route"), laser = Index(*doc, "band_1"), camera = Index(*doc, "cam_1"),
               chest = Index(*doc, "chest_1"), guard = Index(*doc, "hall_1");
  // Both are declared ahead of the list because the lambdas hold them by reference. The delete
  // reads `placed` only when it runs, by which time the place step has filled it in.
  size_t placed = 0;
  std::vector<size_t> pasted;
  // The order matters, since each edit works on what the ones before it left. The route has two
  // points, so the insert at 2 adds a third at the end, and the remove at 0 brings it back to two.
  // The paste copies the route under its new id, because `doc->At` is called when the step runs.
  const std::vector<std::pair<const char*, std::function<EditResult()>>> edits = {
      {"place", [&] { return ItemEdits::Place(*doc, "Chest", {2, 0, 30}, 90, &placed); }},
      {"move", [&] { return ItemEdits::Move(*doc, {chest, guard}, {0.25f, 0, -0.5f}); }},
      {"rotate", [&] { return ItemEdits::SetYaw(*doc, guard, 45); }},
      {"scale", [&] { return ItemEdits::SetScale(*doc, chest, {1.5f, 1, 1.5f}); }},
      {"payload", [&] { return ItemEdits::SetPayloadValue(*doc, chest, "interactableData.interactDuration", 2.5); }},
      {"id", [&] { return ItemEdits::SetId(*doc, route, "hall_route"); }},
      {"route point", [&] { return ItemEdits::SetRoutePoint(*doc, route, 1, {3, 0, 21}); }},
      {"route wait", [&] { return ItemEdits::SetRouteWait(*doc, route, 0, 1.25f); }},
      {"route facing", [&] { return ItemEdits::SetRouteFacing(*doc, route, 0, 180); }},
      {"route insert", [&] { return ItemEdits::InsertRoutePoint(*doc, route, 2, {0, 0, 22}, 0.5f, 0); }},
      {"route remove", [&] { return ItemEdits::RemoveRoutePoint(*doc, route, 0); }},
      {"beam", [&] { return ItemEdits::SetBeamTiming(*doc, laser, 1, {0.25f, 1, 3, false}); }},
      {"sweep", [&] { return ItemEdits::SetSweepStep(*doc, camera, 0, {-30, 2, 1}); }},
      {"sweep insert", [&] { return ItemEdits::InsertSweepStep(*doc, camera, 2, {0, 1, 1}); }},
      {"paste", [&] { return ItemEdits::Paste(*doc, {doc->At(route), doc->At(guard)}, {0, 0, 2}, &pasted); }},
      {"delete", [&] { return ItemEdits::Delete(*doc, {placed, chest}); }},
  };
  // `texts[i]` is the document after `i` edits and `texts[0]` is the original, so `edits[i - 1]`
  // is the edit that led to `texts[i]`.
  std::vector<std::string> texts = {original};
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    const EditResult r = edit();
    // A refused edit ends the test at once, because the loops below count on one undo step for
    // each entry in the list.
    ASSERT_TRUE(r.ok) << r.message;
    // Each edit has to alter the text. One that wrote the value already there would make the
    // comparison after its undo prove nothing.
    EXPECT_NE(doc->Text(), texts.back());
    texts.push_back(doc->Text());
    EXPECT_TRUE(doc->IsDirty());
  }
  // Sixteen edits give seventeen texts, so `i` runs from 16 down to 1 and each undo is compared
  // with the text one place earlier. Stopping above 0 also keeps `i - 1` from wrapping, as the
  // index is unsigned.
  for (size_t i = texts.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->Text(), texts[i - 1]) << "after undoing " << edits[i - 1].first;
  }
  EXPECT_EQ(doc->Text(), original);
  EXPECT_FALSE(doc->IsDirty());
  // Nothing may be left to undo, which shows that no edit recorded more than one step.
  EXPECT_FALSE(doc->Undo());
  for (size_t i = 1; i < texts.size(); ++i) {
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(doc->Text(), texts[i]);
  }
  EXPECT_FALSE(doc->Redo());
}

// What the edits write: one line changes, in the level tool's forms; a
// route moves with its item; a renamed route takes its guard's reference
// along; pasted copies get ids of their own and keep referring to each
// other.
TEST_F(ItemEditsTest, EditsWriteTheLevelToolsForms) {
  auto doc = Level(20);
  const size_t guard = Index(*doc, "hall_1"), route = Index(*doc, "hall_1_route");
  const std::string original = doc->Text();
  ASSERT_TRUE(ItemEdits::SetYaw(*doc, guard, 30).ok);
  EXPECT_EQ(ChangedLines(original, doc->Text()), 1);
  ASSERT_TRUE(ItemEdits::SetPosition(*doc, guard, {-3.1f, 0, 20.5f}).ok);
  // The dump is compared as a string, so key order and number forms count too. As a double, -3.1f
  // is about -3.0999999, so the writer has to bring it down to the float's own short digits to
  // give -3.1.
  EXPECT_EQ(doc->At(guard).Record().dump(),
            R"({"template":"GuardMelee","id":"hall_1","position":[-3.1,0,20.5],"rotation":30,"payload":{"waypointId":"hall_1_route"}})");
  EXPECT_NEAR(doc->At(guard).Yaw(), 30, 1e-4);

  ASSERT_TRUE(ItemEdits::Move(*doc, {route}, {1, 0, 0.5f}).ok);
  // Route points are held in level coordinates, so a move has to shift each of them as well as the
  // item's position: x 3.3 becomes 4.3 and z 20.5 becomes 21.
  EXPECT_EQ(doc->At(route).Payload()["points"].dump(), R"([{"x":-2.3,"y":0,"z":21},{"x":4.3,"y":0,"z":21}])");

  ASSERT_TRUE(ItemEdits::SetId(*doc, route, "east").ok);
  EXPECT_EQ(doc->At(guard).Payload()["waypointId"], "east");
  EXPECT_EQ(doc->History().UndoLabel(), "Rename");
  ASSERT_TRUE(doc->Undo());  // the rename and its reference are one step
  EXPECT_EQ(doc->At(guard).Payload()["waypointId"], "hall_1_route");
  EXPECT_EQ(doc->At(route).Id(), "hall_1_route");

  std::vector<size_t> pasted;
  ASSERT_TRUE(ItemEdits::Paste(*doc, {doc->At(route), doc->At(guard)}, {0, 0, 1}, &pasted).ok);
  ASSERT_EQ(pasted.size(), 2u);
  // The suffix is added to the whole id even where that already ends in a number: `hall_1` becomes
  // `hall_1_2`, not `hall_2`. The indices in `pasted` follow the order in which the records were
  // handed over.
  EXPECT_EQ(doc->At(pasted[0]).Id(), "hall_1_route_2");
  EXPECT_EQ(doc->At(pasted[1]).Id(), "hall_1_2");
  EXPECT_EQ(doc->At(pasted[1]).Payload()["waypointId"], "hall_1_route_2");
  EXPECT_EQ(doc->At(pasted[1]).Position(), doc->At(guard).Position() + Vec3(0, 0, 1));
  // The paste offset reaches the points as well: z was 21 after the move above, and 1 is added.
  EXPECT_EQ(doc->At(pasted[0]).Payload()["points"][0]["z"], 22);

  // A new route and camera start from settings their templates take.
  size_t placed = 0;
  ASSERT_TRUE(ItemEdits::Place(*doc, "Waypoints", {1, 0, 2}, 0, &placed).ok);
  EXPECT_EQ(doc->At(placed).Payload()["points"].size(), 2u);
  ASSERT_TRUE(ItemEdits::Place(*doc, "SurveillanceCamera", {1, 0, 2}, 0, &placed).ok);
  EXPECT_EQ(doc->At(placed).Payload()["degree"].size(), 2u);
}

// All cases share one document, which works only because a refusal leaves it untouched. An edit
// that slipped through would fail its own case and then the comparison with `original` in those
// after it.
TEST_F(ItemEditsTest, RefusedEditsChangeNothing) {
  auto doc = Level(20);
  const std::string original = doc->Text();
  const size_t route = Index(*doc, "hall_1_route"), laser = Index(*doc, "band_1"), chest = Index(*doc, "chest_1");
  const struct {
    const char* what;
    std::function<EditResult()> edit;
    // A part of the message, searched for anywhere in it, so the rest of the wording may change.
    const char* reason;
  } cases[] = {
      {"unknown template", [&] { return ItemEdits::Place(*doc, "NoSuchThing", {0, 0, 0}); }, "no item template"},
      {"past the level's reach", [&] { return ItemEdits::SetPosition(*doc, chest, {5000, 0, 0}); }, "units a level may reach"},
      {"past the largest scale", [&] { return ItemEdits::SetScale(*doc, chest, {1000, 1, 1}); }, "an item may have"},
      {"no such route point", [&] { return ItemEdits::SetRouteWait(*doc, route, 9, 1); }, "no point 9"},
      {"no such beam", [&] { return ItemEdits::SetBeamTiming(*doc, laser, 3, {}); }, "no beam 3"},
      {"not a route", [&] { return ItemEdits::SetRoutePoint(*doc, chest, 0, {}); }, "has no \"points\""},
      {"a taken id", [&] { return ItemEdits::SetId(*doc, chest, "hall_1"); }, "taken by record"},
      {"no such item", [&] { return ItemEdits::SetYaw(*doc, 999, 0); }, "no item 999"},
      {"not a setting", [&] { return ItemEdits::SetPayloadValue(*doc, chest, "colour", 1); }, "not a setting of this item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EditResult r = c.edit();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message opens with the document's name.
    EXPECT_EQ(r.message.rfind(doc->Name() + ": ", 0), 0u) << r.message;
    EXPECT_EQ(doc->Text(), original);
    // A refusal must not leave an empty step behind either, or the user's next undo would seem to
    // do nothing.
    EXPECT_FALSE(doc->History().CanUndo());
    EXPECT_FALSE(doc->IsDirty());
  }
}

TEST_F(ItemEditsTest, HistoryGroupsStepsAndTracksTheSavedState) {
  auto doc = Level(1);
  const size_t chest = Index(*doc, "chest_1");
  const std::string original = doc->Text();
  doc->BeginGroup("Drag");
  // Five moves of 0.25 add up to 1.25, taking x from 3 to 4.25. Quarters are exact in binary, so
  // the position below can be compared without a tolerance.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ItemEdits::Move(*doc, {chest}, {0.25f, 0, 0}).ok);
  EXPECT_FALSE(doc->Undo());  // not while the drag goes on
  doc->EndGroup();
  EXPECT_EQ(doc->History().UndoLabel(), "Drag");
  EXPECT_EQ(doc->At(chest).Position(), Vec3(4.25f, 0, 1.5f));
  // A single undo takes back all five moves, since closing the group made them one step.
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->Text(), original);
  EXPECT_EQ(doc->History().RedoLabel(), "Drag");

  // A new step after an undo drops what could be redone.
  ASSERT_TRUE(ItemEdits::SetYaw(*doc, chest, 90).ok);
  EXPECT_FALSE(doc->History().CanRedo());

  // Clean at the saved step only: undoing past a save is a change again.
  editor_test::TempFolder folder;
  ASSERT_TRUE(doc->Save(folder.Path() / "l.json"));
  EXPECT_FALSE(doc->IsDirty());
  ASSERT_TRUE(doc->Undo());
  EXPECT_TRUE(doc->IsDirty());
  ASSERT_TRUE(doc->Redo());
  EXPECT_FALSE(doc->IsDirty());
  ASSERT_TRUE(doc->Undo());
  ASSERT_TRUE(ItemEdits::SetYaw(*doc, chest, 90).ok);  // the same text, another step
  // The saved step was dropped when the new one took its place, so the document counts as changed
  // although its text equals the saved file. The state goes by step, not by comparing text.
  EXPECT_TRUE(doc->IsDirty());

  int changes = 0;
  // Added only now, so the earlier edits aren't counted: one call is expected for the undo and one
  // for the redo.
  doc->onChanged.AddListener([&] { ++changes; });
  ASSERT_TRUE(doc->Undo());
  ASSERT_TRUE(doc->Redo());
  EXPECT_EQ(changes, 2);
}

// The first results fit default steps of 0.25 and 15 degrees: 1.13 / 0.25 is 4.52, which rounds to
// 5 steps or 1.25. Height is passed through unsnapped.
TEST(GridSnapTest, SnapsToItsSteps) {
  Ombrel::Editor::GridSnap snap;
  EXPECT_EQ(snap.Position({1.13f, 0.4f, -2.8f}), Vec3(1.25f, 0.4f, -2.75f));
  EXPECT_EQ(snap.Position({-0.1f, 0, 0.1f}), Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(snap.Yaw(52), 45);
  // Angles come back from 0 up to but not including 360: -10 is 350, which snaps to 345, while 359
  // rounds up to 360 and wraps to 0.
  EXPECT_FLOAT_EQ(snap.Yaw(-10), 345);
  EXPECT_FLOAT_EQ(snap.Yaw(359), 0);
  snap.positionStep = 0.5f;
  snap.rotationStep = 90;
  EXPECT_EQ(snap.Position({1.3f, 0, 0.7f}), Vec3(1.5f, 0, 0.5f));
  EXPECT_FLOAT_EQ(snap.Yaw(130), 90);
  // A step of 0 turns snapping off, so values have to come back as they went in rather than be
  // divided by it.
  snap.positionStep = 0;
  snap.rotationStep = 0;
  EXPECT_EQ(snap.Position({1.3f, 0, 0.7f}), Vec3(1.3f, 0, 0.7f));
  EXPECT_FLOAT_EQ(snap.Yaw(130), 130);
}

}  // namespace
