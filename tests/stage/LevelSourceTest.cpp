/*
 * Checks the translation between JSON level sources and the binary records a Stage reads, in both
 * directions. Compile turns text into bytes, Stage::Deserialize builds items from them, and Dump
 * turns bytes back into text that must compile to the same bytes. Refused input raises
 * LevelSource::Error, which carries a record number and a message. The game templates must be
 * registered first, since compiling looks each item's template up.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/BitCast.h"
#include "engine/core/Resources.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/LevelWriter.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/GameTemplates.h"
#include "StageFixture.h"

namespace {

class LevelSourceTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  void SetUp() override {
    Ombrel::RegisterGameTemplates();
    // A test item type with settings, reached through the real template path.
    engine::Resources::Register("Items/TestSized", [](engine::Object& o) { o.AddComponent<stage_test::SizedItem>(); });
  }
  // Gives each call a stage of its own, so items from one compile or dump can't mix with those of
  // another. The harness runtime owns it.
  Plexa::Stage& NewStage() { return *h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>(); }
  std::vector<uint8_t> Compile(const std::string& text) {
    // The name passed here is the one error messages have to begin with.
    return Plexa::LevelSource::Compile(text, "level.json", NewStage(), Plexa::ItemInstantiator::Func());
  }
};

// Covers the accepted spellings: a position as an array or as an object with y left out, a
// rotation as one angle or as a quaternion, and items with and without an id. The four halves form
// a unit quaternion: 4 * 0.25 = 1.
const char* kSource = R"({
  "levelType": "main",
  "items": [
    { "template": "PlayerSpawn", "id": "player", "position": [1, 0, -4.5], "rotation": 90 },
    { "template": "TestSized", "position": { "x": 2, "z": 3 }, "payload": { "size": { "x": 3, "y": 3 } } },
    { "template": "Item", "id": "tilted", "rotation": { "x": 0.5, "y": 0.5, "z": 0.5, "w": 0.5 },
      "scale": [2, 1, 0.25] }
  ]
})";

}  // namespace

TEST_F(LevelSourceTest, CompiledSourceIsWhatTheStageReads) {
  const std::vector<uint8_t> bytes = Compile(kSource);
  Plexa::Stage& game = NewStage();
  game.Deserialize(bytes, Plexa::ItemInstantiator::Func());
  ASSERT_EQ(game.GetTransform().ChildCount(), 3u);
  Plexa::Item* player = game.FindItemByID("player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GameObject().Name(), "PlayerSpawn");
  EXPECT_EQ(player->GetTransform().LocalPosition(), engine::Vec3(1, 0, -4.5f));
  EXPECT_EQ(player->GetTransform().LocalRotation(), engine::math::Euler(0, 90, 0));
  // This item has no id, so it is found by its place; children stand in the order of the source.
  auto* sized = game.GetTransform().Child(1)->GameObject().GetComponent<stage_test::SizedItem>();
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->data.size, engine::Vec2(3, 3));
  // The y missing from the source is read as 0.
  EXPECT_EQ(sized->GetTransform().LocalPosition(), engine::Vec3(2, 0, 3));
  Plexa::Item* tilted = game.FindItemByID("tilted");
  EXPECT_EQ(tilted->GetTransform().LocalRotation(), engine::math::QuatXYZW(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(tilted->GetTransform().LocalScale(), engine::Vec3(2, 1, 0.25f));
}

TEST_F(LevelSourceTest, DumpCompilesBackToTheSameBytes) {
  const std::vector<uint8_t> bytes = Compile(kSource);
  const std::string dumped =
      Plexa::LevelSource::Dump(bytes, "level_1.txt", NewStage(), Plexa::ItemInstantiator::Func());
  EXPECT_NE(dumped.find("\"template\":\"TestSized\""), std::string::npos) << dumped;
  // A turn about the vertical axis alone is dumped as a single angle, not as four quaternion
  // numbers.
  EXPECT_NE(dumped.find("\"rotation\":90"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("-4.5"), std::string::npos) << dumped;
  // Compares bytes and not text, so the dump is free to lay out its JSON differently from the
  // source.
  EXPECT_EQ(Compile(dumped), bytes);
}

// Floats JSON has no number for, and the largest float, survive a dump.
TEST_F(LevelSourceTest, DumpOfSpecialFloatsCompilesBackToTheSameBytes) {
  // This NaN has its sign bit and its lowest bit set. Plain NaN in the text would lose both, so
  // the dump has to spell out the bits.
  const float inf = std::numeric_limits<float>::infinity(), oddNaN = engine::BitCast<float>(0xffc00001u);
  // (A position or scale that is not finite is past the level limits, so
  // the special values are carried by the payload.)
  stage_test::SizedItem::Data data;
  data.size = {oddNaN, -inf};
  std::vector<uint8_t> bytes;
  Plexa::LevelWriter w(bytes);
  // Written by hand in the order of a record: template, id, position, rotation, scale, payload.
  // Negative zero and 1e-30 check that the sign and the tiny value survive the text.
  w.WriteString("TestSized");
  w.WriteString("odd");
  w.WriteVec3({-0.0f, 1e-30f, 2000});
  w.WriteQuatXYZW(engine::math::Identity());
  w.WriteVec3({1, -1, 100});
  w.WriteString(Plexa::WritePayload(data));
  const std::string dumped =
      Plexa::LevelSource::Dump(bytes, "level_1.txt", NewStage(), Plexa::ItemInstantiator::Func());
  EXPECT_NE(dumped.find(R"("NaN:0xffc00001")"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find(R"("-Infinity")"), std::string::npos) << dumped;
  EXPECT_EQ(Compile(dumped), bytes);
}

TEST_F(LevelSourceTest, BadSourcesAreRefusedWithRecordAndReason) {
  struct Case {
    std::string text;
    long long record;
    const char* inMessage;
  };
  // Record -1 means the error belongs to the file as a whole; otherwise it is the item's index
  // from 0, so the unknown template in the second item gives 1. 1e999 doesn't fit a double and
  // already fails as JSON, while 3.5e38 does fit but is beyond the largest float, about 3.4e38,
  // and is refused as out of range.
  const Case cases[] = {
      {"{\"items\": [", -1, "not valid JSON"},
      {R"({"items": [{"template": "Item", "position": [1e999, 0, 0]}]})", -1, "not valid JSON"},
      {"{\"itemz\": []}", -1, "unknown key 'itemz'"},
      {R"({"items": [{"template": "Item"}, {"template": "Nope"}]})", 1, "Items/Nope"},
      {R"({"items": [{"template": "Item", "postion": [0, 0, 0]}]})", 0, "unknown key 'postion'"},
      {R"({"items": [{"template": "Item", "position": [0, 0]}]})", 0, "3 numbers"},
      {R"({"items": [{"template": "Item", "rotation": {"x": 1, "y": 1, "z": 0, "w": 0}}]})", 0, "unit quaternion"},
      {R"({"items": [{"template": "Item", "rotation": "north"}]})", 0, "yaw in degrees"},
      {R"({"items": [{"template": "Item", "payload": {"size": 1}}]})", 0, "'size' is not a setting"},
      {R"({"items": [{"template": "TestSized", "payload": {"size": {"x": 1, "w": 2}}}]})", 0, "'size.w'"},
      {R"({"items": [{"template": "TestSized", "payload": {"size": 4}}]})", 0, "'size' is not an object"},
      {R"x({"items": [{"template": "Item (2)"}]})x", 0, "has a space"},
      {R"({"items": [{"id": "x"}]})", 0, "\"template\""},
      {R"({"items": [{"template": "Item", "position": [3.5e38, 0, 0]}]})", 0, "out of range"},
      {R"({"items": [{"template": "Item", "scale": ["nan", 1, 1]}]})", 0, "must be a number"},
      {R"({"items": [{"template": "Item", "rotation": ["NaN", 0, 0, 1]}]})", 0, "unit quaternion"},
      // Deep nesting is refused before anything walks it (this depth once
      // overflowed the stack).
      {R"({"items": [{"template": "TestSized", "payload": {"size": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}}]}",
       -1, "nested deeper than 35 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Compile(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const Plexa::LevelSource::Error& e) {
      EXPECT_EQ(e.Record(), c.record) << e.what();
      const std::string msg = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(msg.rfind("level.json", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.inMessage), std::string::npos) << msg;
    }
  }
}

TEST_F(LevelSourceTest, DumpOfACorruptFileNamesTheRecordAndOffset) {
  std::vector<uint8_t> bytes = Compile(kSource);
  // Cuts into the last of the three records, which is why the error names record 2.
  bytes.resize(bytes.size() - 2);
  try {
    Plexa::LevelSource::Dump(bytes, "level_1.txt", NewStage(), Plexa::ItemInstantiator::Func());
    ADD_FAILURE() << "accepted";
  } catch (const Plexa::LevelSource::Error& e) {
    EXPECT_EQ(e.Record(), 2);
    EXPECT_NE(std::string(e.what()).find("byte "), std::string::npos) << e.what();
  }
}
