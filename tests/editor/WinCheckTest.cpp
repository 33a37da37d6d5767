/*
 * Has WinCheck play a document's level with the program at BOT_PROGRAM. `Start` either refuses
 * with an error and stays Idle, or returns with the play Running; `Wait` then blocks until it is
 * Done and the results for each route can be read. `Cancel` takes a running play back to Idle.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "editor/EditorDocument.h"
#include "editor/ItemEdits.h"
#include "editor/WinCheck.h"
#include "support/Harness.h"

namespace {

using Ombrel::Editor::EditorDocument;
using Ombrel::Editor::ItemEdits;
using Ombrel::Editor::WinCheck;

// The recorded walk is flat, so height is dropped and the level's z becomes the second coordinate.
engine::Vec2 Flat(const engine::Vec3& v) { return {v.x, v.z}; }

// The automated player wins the starter level with a patrolling guard
// added, on both routes, in a process of its own; the stealth route's walk
// runs from the spawn to the door.
TEST(WinCheckTest, PlaysTheDocumentsLevelOnBothRoutes) {
  testing_support::Harness h;
  auto doc = EditorDocument::Starter("new.json");
  size_t route = 0, guard = 0;
  ASSERT_TRUE(ItemEdits::Place(*doc, "Waypoints", {-3, 0, 7}, 0, &route).ok);
  ASSERT_TRUE(ItemEdits::SetId(*doc, route, "patrol").ok);
  // A new route already has two points, so point 1 can be set without inserting it first.
  ASSERT_TRUE(ItemEdits::SetRoutePoint(*doc, route, 1, {3, 0, 7}).ok);
  ASSERT_TRUE(ItemEdits::Place(*doc, "GuardMelee", {-3, 0, 7}, 90, &guard).ok);
  ASSERT_TRUE(ItemEdits::SetPayloadValue(*doc, guard, "waypointId", "patrol").ok);

  WinCheck check;
  std::string error;
  ASSERT_TRUE(check.Start(*doc, &error, BOT_PROGRAM)) << error;
  EXPECT_EQ(check.GetState(), WinCheck::State::Running);
  EXPECT_FALSE(check.Start(*doc, &error, BOT_PROGRAM));  // one at a time
  ASSERT_EQ(check.Wait(), WinCheck::State::Done) << check.Error();
  // The results are read by position below, fight first and stealth second, so their number has to
  // be right before going on.
  ASSERT_EQ(check.Results().size(), 2u);
  EXPECT_EQ(check.Results()[0].route, "fight");
  const auto& stealth = check.Results()[1];
  EXPECT_EQ(stealth.route, "stealth");
  for (const auto& r : check.Results()) {
    EXPECT_TRUE(r.won) << r.route << ": " << r.note;
    EXPECT_GT(r.seconds, 0);
    EXPECT_GT(r.health, 0);
  }
  // Only the stealth run is held to this; the fight may raise the alarm and still count as won.
  EXPECT_FALSE(stealth.alarm);
  EXPECT_TRUE(check.Winnable());
  // Also makes sure the path isn't empty before its ends are read.
  ASSERT_GE(stealth.path.size(), 10u);
  const auto spawn = Flat(doc->At(static_cast<size_t>(doc->IndexOf("player"))).Position());
  const auto door = Flat(doc->At(static_cast<size_t>(doc->IndexOf("exit"))).Position());
  EXPECT_LT(glm::length(stealth.path.front() - spawn), 0.5f);
  EXPECT_LT(glm::length(stealth.path.back() - door), 1.5f);
}

TEST(WinCheckTest, RefusesALevelTheLevelToolRefusesAndAProgramThatIsNot) {
  testing_support::Harness h;
  auto doc = EditorDocument::Starter("new.json");
  // With no records before and one at index `Count()` after, this step adds a record at the end.
  // Place would refuse the unknown template.
  doc->Apply({"raw", {}, {{doc->Count(), Ombrel::Editor::EditorItem::Make("NoSuchThing", {0, 0, 0})}}});
  WinCheck check;
  std::string error;
  EXPECT_FALSE(check.Start(*doc, &error, BOT_PROGRAM));
  EXPECT_NE(error.find("NoSuchThing"), std::string::npos) << error;
  // The refusal comes before anything is started, so the state never leaves Idle.
  EXPECT_EQ(check.GetState(), WinCheck::State::Idle);

  // Takes the bad record out again, leaving the program's path as the only thing wrong.
  ASSERT_TRUE(doc->Undo());
  EXPECT_FALSE(check.Start(*doc, &error, "/nonexistent/bot"));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
}

// A play stopped half-way leaves nothing running.
TEST(WinCheckTest, CancelStopsThePlay) {
  testing_support::Harness h;
  auto doc = EditorDocument::Starter("new.json");
  WinCheck check;
  ASSERT_TRUE(check.Start(*doc, nullptr, BOT_PROGRAM));
  check.Cancel();
  EXPECT_EQ(check.GetState(), WinCheck::State::Idle);
  // Polling after the cancel must not bring up a late result from the stopped play.
  EXPECT_EQ(check.Poll(), WinCheck::State::Idle);
}

}  // namespace
