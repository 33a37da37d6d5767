/*
 * Checks the binary level format byte by byte and the order in which a Stage, its items and its
 * flow hear about a level. A level is a run of records without a header: name, id, position,
 * rotation, scale and payload, with strings behind a length prefix and numbers as little-endian
 * floats. Deserialize takes the records one after another, has the instantiate callback make each
 * item, hands it the payload and reports it to the flow; Ready comes afterwards and tells the flow
 * first, then the items. Tests that care about order compare the shared calls list, which they
 * clear once their setup has filled it. The remaining tests cover failures, limits, exact float
 * bits and the thread's culture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/Culture.h"
#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "stage/DataItem.h"
#include "stage/LevelError.h"
#include "stage/LevelLimits.h"
#include "stage/LevelReader.h"
#include "stage/LevelWriter.h"
#include "StageFixture.h"

using namespace stage_test;
using Plexa::LevelError;

namespace {

// The sizes add up as 7 for the name, 1 for the empty id, 12 for position, 16 for rotation (x, y,
// z, w), 12 for scale and 1 + 22 for the payload, 71 in all. Floats have their low byte first, so
// 00 00 00 40 is 2.
const std::vector<uint8_t> kWorkedExample = {
    0x06, 0x47, 0x72, 0x6f, 0x75, 0x6e, 0x64,                                      // "Ground"
    0x00,                                                                          // id ""
    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40,        // 2, 0, 3
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // 0, 0, 0,
    0x00, 0x00, 0x80, 0x3f,                                                        // 1
    0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x80, 0x3f,        // 1, 1, 1
    0x16, 0x7b, 0x22, 0x73, 0x69, 0x7a, 0x65, 0x22, 0x3a, 0x7b, 0x22, 0x78, 0x22,  // 22 {"size":{"x
    0x3a, 0x33, 0x2c, 0x22, 0x79, 0x22, 0x3a, 0x33, 0x7d, 0x7d};                   // ":3,"y":3}}

}  // namespace

TEST_F(StageFixture, WorkedExampleIsWrittenAndReadByteForByte) {
  ASSERT_EQ(kWorkedExample.size(), 71u);
  auto* ground = static_cast<SizedItem*>(stage->SpawnItem("Ground", "", {2, 0, 3}, engine::math::Identity(),
                                                          {1, 1, 1}, "", instantiate));
  // The item was spawned with an empty payload and so has default data; the size has to be set
  // before Serialize to show up in the bytes.
  ground->data.size = {3, 3};
  EXPECT_EQ(stage->Serialize(), kWorkedExample);

  auto* other = h.Rt().CreateObject("Other")->AddComponent<Plexa::Stage>();
  other->Deserialize(kWorkedExample, instantiate);
  ASSERT_EQ(other->GetTransform().ChildCount(), 1u);
  auto* read = other->GetTransform().Child(0)->GameObject().GetComponent<SizedItem>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GameObject().Name(), "Ground");
  EXPECT_EQ(read->Id(), "");
  EXPECT_EQ(read->Stage(), other);
  EXPECT_EQ(read->GetTransform().LocalPosition(), engine::Vec3(2, 0, 3));
  EXPECT_EQ(read->GetTransform().LocalRotation(), engine::math::Identity());
  EXPECT_EQ(read->GetTransform().LocalScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(read->data.size, engine::Vec2(3, 3));
}

TEST(LevelPrimitives, LengthPrefixesUseSevenBitGroups) {
  struct Case {
    uint32_t length;
    std::vector<uint8_t> prefix;
  };
  // Each byte carries seven bits, lowest group first, and its top bit says that another byte
  // follows. For 200 the low seven bits are 0x48, which becomes 0xc8 with the top bit set, and the
  // remaining 1 follows as 0x01. The cases sit on both sides of 2^7 and 2^14, where the prefix
  // grows by a byte.
  const Case cases[] = {
      {0, {0x00}},         {1, {0x01}},         {127, {0x7f}},
      {128, {0x80, 0x01}}, {200, {0xc8, 0x01}}, {16383, {0xff, 0x7f}},
      {16384, {0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<uint8_t> out;
    Plexa::LevelWriter w(out);
    w.WriteString(std::string(c.length, 'a'));
    // Has to stop the test on failure, since the next line steps prefix.size() bytes into out.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + c.prefix.size()), c.prefix);
    Plexa::LevelReader r(out.data(), out.size());
    std::string back;
    r.ReadString(back);
    EXPECT_EQ(back, std::string(c.length, 'a'));
    EXPECT_TRUE(r.AtEnd());
  }
  // The largest 32-bit lengths take five bytes.
  std::vector<uint8_t> out;
  Plexa::LevelWriter(out).Write7BitLength(0x7fffffffu);
  // Four bytes hold 28 one bits and leave three for the fifth, hence 0x07. A fifth byte of 0x0f
  // would also set bit 31, which the reader refuses as a negative length.
  EXPECT_EQ(out, (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0x07}));
  Plexa::LevelReader r(out.data(), out.size());
  EXPECT_EQ(r.Read7BitLength(), 0x7fffffffu);
}

TEST(LevelPrimitives, InvalidUtf8BecomesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  // A broken sequence gives one U+FFFD for the longest part that could still have become a
  // character. E2 82 is a proper start, so both bytes share one replacement. ED A0 is not, because
  // ED allows only 80 to 9F next, so each of its three bytes gets its own.
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // valid 2, 3, 4 bytes
      {"a\x80z", "a" + fffd + "z"},                    // stray continuation byte
      {"\xC3", fffd},                                  // sequence cut by the end
      {"\xE2\x82z", fffd + "z"},                       // cut short: one replacement for the subpart
      {"\xC0\xAF", fffd + fffd},                       // overlong lead bytes never start a sequence
      {"\xED\xA0\x80", fffd + fffd + fffd},            // a surrogate is not a valid second byte
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xFF\xFE", fffd + fffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // One byte is enough for the prefix because every input here is shorter than 128 bytes.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(c.in.size())};
    bytes.insert(bytes.end(), c.in.begin(), c.in.end());
    Plexa::LevelReader r(bytes.data(), bytes.size());
    std::string s;
    r.ReadString(s);
    EXPECT_EQ(s, c.out);
  }
}

TEST_F(StageFixture, FailuresKeepEarlierItemsAndNeverFinish) {
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;  // appended after one good record
    LevelError::Kind kind;
    // For a read error this is the start of the string or float that failed, length prefix
    // included; for a spawn error it is the start of the record.
    long long offsetInTail;  // where the failing field starts, counted from the tail
    const char* inMessage;
  };
  const std::vector<uint8_t> good = Bytes().Record("Recording", "first").b;
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
  };
  // Its layout gives the offsets below: name 1 + 9 bytes, id 1 + 6, so the position starts at 17.
  // Another 12 + 16 + 12 bytes put the payload prefix at 57. Cutting to 20 bytes leaves three of
  // the first float's four, and dropping the last byte leaves one of the payload's two.
  const std::vector<uint8_t> second = Bytes().Record("Recording", "second", "{}").b;
  // The two malformed prefixes fail for different reasons: in the first the fifth byte still
  // announces another one, while the second ends properly but decodes to 0xffffffff, which is -1
  // as a signed length.
  const Case cases[] = {
      {"string runs past the end", {0x09, 'R', 'e', 'c'}, LevelError::Kind::EndOfStream, 0, "9 bytes"},
      {"prefix runs past the end", {0x80}, LevelError::Kind::EndOfStream, 0, "length prefix"},
      {"float cut short", cut(second, 20), LevelError::Kind::EndOfStream, 17, "float"},
      {"payload cut short", cut(second, second.size() - 1), LevelError::Kind::EndOfStream, 57, "2 bytes"},
      {"prefix over 5 bytes", {0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, LevelError::Kind::Format, 0, "5 bytes"},
      {"negative length", {0xff, 0xff, 0xff, 0xff, 0x0f}, LevelError::Kind::Format, 0, "negative"},
      {"unknown template", Bytes().Record("Missing", "x").b, LevelError::Kind::Spawn, 0, "Missing"},
      {"invalid payload", Bytes().Record("Sized", "x", "{\"size\":").b, LevelError::Kind::Spawn, 0, "JSON"},
      {"payload of the wrong kind", Bytes().Record("Sized", "x", "{\"size\":5}").b, LevelError::Kind::Spawn, 0,
       "'size' is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    auto* st = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    st->Initialize(MakeFlow());
    std::vector<uint8_t> bytes = good;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    try {
      st->Deserialize(bytes, instantiate);
      ADD_FAILURE() << "no error";
    } catch (const LevelError& e) {
      EXPECT_EQ(e.GetKind(), c.kind);
      // Records count from 0, so the one after the good record is 1.
      EXPECT_EQ(e.Record(), 1);
      EXPECT_EQ(e.Offset(), static_cast<long long>(good.size()) + c.offsetInTail);
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
    // At least one, not exactly one: the check holds whether or not the item of the failing record
    // stays behind.
    ASSERT_GE(st->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(st->FindItemByID("first")->Id(), "first");
    // A level that broke off must not look complete to the flow, even though its first item is in
    // place and can be found by id.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flow deserialized"), 0);
    EXPECT_FALSE(st->IsReady());
  }
}

TEST_F(StageFixture, NoByteArrayFailsAtOnce) {
  stage->Initialize(MakeFlow());
  try {
    // The cast selects the overload that takes a pointer. A null pointer is an argument error,
    // whereas an empty vector is a valid level without records.
    stage->Deserialize(static_cast<const std::vector<uint8_t>*>(nullptr), instantiate);
    ADD_FAILURE() << "no error";
  } catch (const LevelError& e) {
    EXPECT_EQ(e.GetKind(), LevelError::Kind::Argument);
  }
  EXPECT_EQ(stage->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(calls, Calls{"flow initialized"});
}

TEST_F(StageFixture, FlowSeesEveryItemBeforeAnyItemIsTold) {
  stage->Initialize(MakeFlow());
  stage->Deserialize(Bytes().Record("Recording", "a").Record("Recording", "b").Record("Recording", "c").b,
                     instantiate);
  stage->Ready();
  // Each item gets its payload before the flow hears of it, and one record is finished before the
  // next begins. "flow deserialized" therefore comes after the last spawn, and items hear "ready"
  // only after the flow has.
  const Calls expected = {"flow initialized", "deserialize Recording", "flow spawned a", "deserialize Recording",
                          "flow spawned b",   "deserialize Recording", "flow spawned c", "flow deserialized",
                          "flow ready",       "ready a",               "ready b",        "ready c"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(stage->IsReady());
}

TEST_F(StageFixture, EmptyLevelStillFinishesAndReadyTellsOnlyTheFlow) {
  stage->Initialize(MakeFlow());
  stage->Deserialize(std::vector<uint8_t>{}, instantiate);
  stage->Ready();
  EXPECT_EQ(calls, (Calls{"flow initialized", "flow deserialized", "flow ready"}));
  EXPECT_EQ(stage->GetTransform().ChildCount(), 0u);
}

TEST_F(StageFixture, ReadyTellsOnlyDirectChildItemsInChildOrder) {
  // No flow was given to this stage, so reading a level and Ready must both work without one.
  stage->Deserialize(Bytes().Record("Recording", "a").Record("Recording", "b").b, instantiate);
  // An item nested under another is not told; a plain child object is skipped.
  auto* nested = h.Rt().CreateObject("Nested", &Children()[0]->GameObject())->AddComponent<RecordingItem>();
  // Without the list a wrongly told nested item would leave no trace in calls.
  nested->calls = &calls;
  h.Rt().CreateObject("NotAnItem", &stage->GameObject());
  // Puts b in front of a, so the expected order can come only from the current child order, not
  // from the order of the records.
  Children()[1]->GetTransform().SetSiblingIndex(0);
  calls.clear();
  stage->Ready();
  EXPECT_EQ(calls, (Calls{"ready b", "ready a"}));
  EXPECT_EQ(nested->readyCount, 0);
}

TEST_F(StageFixture, IdsLastOneWinsAndEmptyIdsAreNotRegistered) {
  stage->Deserialize(Bytes().Record("Recording", "dup").Record("Recording", "").Record("Recording", "dup").b,
                     instantiate);
  const auto items = Children();
  ASSERT_EQ(items.size(), 3u);
  // The third record replaces the first in the id lookup, though both items remain children of the
  // stage.
  EXPECT_EQ(stage->FindItemByID("dup"), items[2]);
  EXPECT_EQ(items[0]->Id(), "dup");  // still in the level, unreachable by id
  EXPECT_EQ(stage->FindItemByID(""), nullptr);
  EXPECT_EQ(stage->FindItemByID("nobody"), nullptr);
  // A destroyed item counts as absent.
  h.Rt().DestroyImmediate(&items[2]->GameObject());
  // The lookup does not fall back to items[0], which still carries the same id.
  EXPECT_EQ(stage->FindItemByID("dup"), nullptr);
}

TEST_F(StageFixture, SpawnAfterReadyTellsTheNewItemOnce) {
  stage->Initialize(MakeFlow());
  // From here on there is no later Ready call to reach a new item, so SpawnItem has to tell it
  // itself, after the payload and after the flow.
  stage->Ready();
  calls.clear();
  auto* item = static_cast<RecordingItem*>(stage->SpawnItem("Recording", "late", {1, 2, 3}, engine::math::Identity(),
                                                            {2, 2, 2}, "", instantiate));
  EXPECT_EQ(calls, (Calls{"deserialize Recording", "flow spawned late", "ready late"}));
  EXPECT_EQ(item->readyCount, 1);
  EXPECT_EQ(stage->FindItemByID("late"), item);
  EXPECT_EQ(item->GetTransform().Parent(), &stage->GetTransform());
}

TEST_F(StageFixture, SerializeThenDeserializeGivesTheSameRecords) {
  // With the stage at x = 100, writing world positions instead of local ones would shift each x by
  // 100 and fail the comparison below.
  stage->GetTransform().SetLocalPosition({100, 0, 0});  // records are relative to the stage
  struct Rec {
    std::string name, id;
    engine::Vec3 pos;
    engine::Quat rot;
    engine::Vec3 scale;
    engine::Vec2 size;
  };
  const Rec recs[] = {
      {"Sized", "g1", {0.1f, -2.5f, 1e-7f}, engine::math::Euler(0, 33.3f, 0), {1, 2, 3}, {12, 20.25f}},
      {"Sized", "", {-0.0f, 0, 4}, engine::math::Euler(10, 20, 30), {0.5f, 0.5f, 0.5f}, {0.1f, 0}},
  };
  for (const Rec& r : recs) {
    auto* it = static_cast<SizedItem*>(stage->SpawnItem(r.name, r.id, r.pos, r.rot, r.scale, "", instantiate));
    it->data.size = r.size;
  }
  // Names the editing tools gave copies are cut at the first space.
  Children()[0]->GameObject().SetName("Sized (2)");
  // Items deeper in the sub-tree are written too (depth-first); inactive ones are not.
  auto* deep = h.Rt().CreateObject("Deep", &Children()[0]->GameObject())->AddComponent<SizedItem>();
  deep->data.size = {7, 7};
  auto* hidden = h.Rt().CreateObject("Hidden", &stage->GameObject())->AddComponent<SizedItem>();
  // Keeps this item out of the bytes, which is why three items come back and not four.
  hidden->GameObject().SetActive(false);

  const std::vector<uint8_t> bytes = stage->Serialize();
  EXPECT_EQ(Children()[0]->GameObject().Name(), "Sized");
  EXPECT_EQ(static_cast<SizedItem*>(Children()[0])->updates, 1);  // OnValidate ran OnDataUpdatedInEditor

  auto* other = h.Rt().CreateObject("Other")->AddComponent<Plexa::Stage>();
  // Makes a SizedItem for whatever name it gets, so "Deep" needs no template of its own.
  other->Deserialize(bytes, [&](const std::string& name, engine::Transform& parent) -> Plexa::Item* {
    return h.Rt().CreateObject(name, &parent.GameObject())->AddComponent<SizedItem>();
  });
  std::vector<SizedItem*> back;
  // The format has no parent field, so the item that was nested under the first one returns as a
  // direct child of the stage.
  for (auto* t : other->GetTransform().Children()) back.push_back(t->GameObject().GetComponent<SizedItem>());
  ASSERT_EQ(back.size(), 3u);
  // Depth-first: the first item, the item under it, then the second item.
  const SizedItem* order[] = {back[0], back[2]};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& t = order[i]->GetTransform();
    EXPECT_EQ(order[i]->GameObject().Name(), recs[i].name);
    EXPECT_EQ(order[i]->Id(), recs[i].id);
    EXPECT_EQ(t.LocalPosition(), recs[i].pos);
    EXPECT_EQ(t.LocalRotation(), recs[i].rot);
    EXPECT_EQ(t.LocalScale(), recs[i].scale);
    EXPECT_EQ(order[i]->data.size, recs[i].size);
  }
  EXPECT_EQ(back[1]->GameObject().Name(), "Deep");
  EXPECT_EQ(back[1]->data.size, engine::Vec2(7, 7));
  // The == on positions above takes -0 and 0 as equal, so the sign needs its own check.
  EXPECT_EQ(std::signbit(back[2]->GetTransform().LocalPosition().x), true);  // -0 kept bit for bit
  // And writing the read level again gives the same bytes.
  EXPECT_EQ(other->Serialize(), bytes);
}

// Reading and writing a rotation must not touch it: dividing a unit
// quaternion by its float length again moves its last bits.
TEST_F(StageFixture, UnitRotationsKeepTheirBitsThroughALevel) {
  std::vector<engine::Quat> rotations = {engine::math::Identity(), engine::math::Euler(0, 90, 0),
                                         engine::math::Euler(0, -90, 0), engine::math::Euler(0, 45, 0),
                                         engine::math::Euler(30, 60, 90)};
  // A fixed seed gives the same engine output on each run, so a failure can be repeated. The
  // floats made from it may still differ between standard libraries, which are free to implement
  // normal_distribution in their own way.
  std::mt19937 random(20261223);
  std::normal_distribution<float> normal;
  // Stops exactly at the limit; one more record and the level would be refused.
  while (rotations.size() < Plexa::LevelLimits::MaxItems) {  // a full level
    const engine::Quat q(normal(random), normal(random), normal(random), normal(random));
    // Very short quaternions are dropped and drawn again, since their direction would rest on few
    // reliable digits.
    if (glm::length(q) > 1e-3f) rotations.push_back(glm::normalize(q));
  }
  std::vector<uint8_t> bytes;
  Plexa::LevelWriter w(bytes);
  for (const engine::Quat& q : rotations) {
    w.WriteString("Sized");
    w.WriteString("");
    w.WriteVec3({0, 0, 0});
    w.WriteQuatXYZW(q);
    w.WriteVec3({1, 1, 1});
    // Must be the full text of the default data. An empty payload would read the same, but the
    // final comparison would fail because Serialize writes the keys out.
    w.WriteString(Plexa::WritePayload(SizedItem::Data{}));
  }
  stage->Deserialize(bytes, instantiate);
  const std::vector<Plexa::Item*> items = Children();
  ASSERT_EQ(items.size(), rotations.size());
  // Compares raw bits because == would miss a change between -0 and 0.
  auto bits = [](const engine::Quat& q) {
    return std::array<uint32_t, 4>{engine::BitCast<uint32_t>(q.x), engine::BitCast<uint32_t>(q.y),
                                   engine::BitCast<uint32_t>(q.z), engine::BitCast<uint32_t>(q.w)};
  };
  int changed = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Transform& t = items[i]->GetTransform();
    // The short circuit makes changed count every mismatch while only the first three are
    // reported, so a general fault doesn't print a thousand messages.
    if (bits(t.LocalRotation()) != bits(rotations[i]) && ++changed <= 3)
      ADD_FAILURE() << "rotation " << i << " changed on reading";
    // Setting a rotation must not normalize one that is already of unit length, or reading a value
    // and writing it back would slowly move it.
    t.SetLocalRotation(t.LocalRotation());  // setting what was read changes nothing either
    if (bits(t.LocalRotation()) != bits(rotations[i]) && ++changed <= 3)
      ADD_FAILURE() << "rotation " << i << " changed when set again";
  }
  EXPECT_EQ(changed, 0);
  // Compares the whole level, so a stage that writes altered bits is caught even when the
  // transforms above were right.
  EXPECT_EQ(stage->Serialize(), bytes);
}

TEST_F(StageFixture, ARotationWithoutDirectionIsNoRotationWithAWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // None of these can be normalized: the first has length 0, the next two contain a NaN or an
  // infinity, and in the last 1e30 squared exceeds the largest float, so a length computed in
  // float becomes infinite.
  const engine::Quat cases[] = {{0, 0, 0, 0}, {nan, 0, 0, 0}, {1, 0, 0, inf}, {1e30f, 1e30f, 0, 0}};
  for (const engine::Quat& q : cases) {
    SCOPED_TRACE(testing::PrintToString(std::array<float, 4>{q.x, q.y, q.z, q.w}));
    // Made anew for each case, before the read, so the warning of one case is not counted for the
    // next.
    engine::LogCapture log;
    std::vector<uint8_t> bytes;
    Plexa::LevelWriter w(bytes);
    w.WriteString("Sized");
    w.WriteString("odd");
    w.WriteVec3({0, 0, 0});
    w.WriteQuatXYZW(q);
    w.WriteVec3({1, 1, 1});
    w.WriteString("");
    auto* st = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    st->Deserialize(bytes, instantiate);
    // The odd rotation costs only itself: the read does not throw, and the item is spawned and
    // found by its id.
    EXPECT_EQ(st->FindItemByID("odd")->GetTransform().LocalRotation(), engine::math::Identity());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "without a direction"));
  }
}

namespace {
// The default steps are not empty, so a list left over from an earlier read can be told from a
// fresh one.
struct LampData {
  float range = 2;
  std::vector<int32_t> steps{1};
  template <class V>
  void Visit(V& v) {
    v("range", range);
    v("steps", steps);
  }
};
// Notes the range at each rebuild, which shows how often OnDataUpdatedInEditor ran and that the
// new data was already in place when it did.
class Lamp : public Plexa::DataItem<LampData> {
 public:
  std::vector<float> rebuiltWithRange;
  void OnDataUpdatedInEditor() override { rebuiltWithRange.push_back(data.range); }
};
}  // namespace

TEST_F(StageFixture, DataItemsReadAFreshRecordAndRebuildOnlyWhenItIsGood) {
  auto* lamp = h.Rt().CreateObject("Lamp")->AddComponent<Lamp>();
  lamp->Deserialize(R"({"steps":[4,5]})");
  EXPECT_EQ(lamp->data.range, 2.0f);  // absent keys keep their defaults
  EXPECT_EQ(lamp->data.steps, (std::vector<int32_t>{4, 5}));
  // Leaves out steps on purpose: 4 and 5 from the previous read must give way to the default 1.
  lamp->Deserialize(R"({"range":7.5})");
  EXPECT_EQ(lamp->data.steps, (std::vector<int32_t>{1}));  // a fresh record, not the last one
  EXPECT_EQ(lamp->rebuiltWithRange, (std::vector<float>{2, 7.5f}));
  // The error surfaces as a PayloadError because the item is read directly; inside a level the
  // same kind of fault arrives as a LevelError of kind Spawn.
  EXPECT_THROW(lamp->Deserialize(R"({"range":"far"})"), Plexa::PayloadError);
  EXPECT_EQ(lamp->data.range, 7.5f);
  // Still two entries, so the failed read did not trigger a rebuild from the old data either.
  EXPECT_EQ(lamp->rebuiltWithRange.size(), 2u);
  EXPECT_EQ(lamp->Serialize(), R"({"range":7.5,"steps":[1]})");
  static_assert(std::is_same_v<Lamp::Data, LampData>);
}

// A flow that notes the thread's decimal separator while the level is read.
class CultureFlow : public Plexa::Flow {
 public:
  // Stays 0 when OnDeserialized is not called, which also fails the check for a decimal point.
  char seen = 0;
  // Called from within Deserialize, so it sees the culture that is current during the read, not
  // the caller's.
  void OnDeserialized() override { seen = engine::Culture::Current().decimalSeparator; }
};

TEST_F(StageFixture, CommaCultureStillReadsAndWritesPointsAndGetsItsCultureBack) {
  engine::Culture comma;
  comma.name = "de_DE";
  comma.decimalSeparator = ',';
  // Must come before the read: the test is about the stage swapping out a comma culture and
  // putting the same one back.
  engine::Culture::SetCurrent(comma);
  auto* flow = h.Rt().CreateObject("Flow")->AddComponent<CultureFlow>();
  stage->Initialize(flow);
  stage->Deserialize(Bytes().Record("Sized", "s", "{\"size\":{\"x\":1.5,\"y\":0.25}}").b, instantiate);
  auto* item = static_cast<SizedItem*>(stage->FindItemByID("s"));
  EXPECT_EQ(item->data.size, engine::Vec2(1.5f, 0.25f));
  EXPECT_EQ(flow->seen, '.') << "the level is read with a decimal point";
  // Afterwards the thread formats numbers as its own culture does again.
  EXPECT_EQ(engine::Culture::Current().decimalSeparator, ',');
  // The name is checked along with the separator, so the whole culture has to return and not just
  // one field.
  EXPECT_EQ(engine::Culture::Current().name, "de_DE");
  EXPECT_EQ(engine::Culture::Current().FormatFloat(2.5f), "2,5");

  // Here the item writes its payload on its own while the comma culture is current, so the decimal
  // point cannot come from the stage's swap.
  EXPECT_EQ(item->Serialize(), "{\"size\":{\"x\":1.5,\"y\":0.25}}");
  const auto bytes = stage->Serialize();
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("{\"size\":{\"x\":1.5,\"y\":0.25}}"), std::string::npos);
  EXPECT_EQ(engine::Culture::Current().decimalSeparator, ',');

  // A level that fails to read gives the culture back too.
  EXPECT_THROW(stage->Deserialize(Bytes().Str("Sized").b, instantiate), LevelError);
  EXPECT_EQ(engine::Culture::Current().decimalSeparator, ',');
  engine::Culture::SetCurrent(engine::Culture{});
}

TEST_F(StageFixture, DestroyingTheStageTakesItsFlowAndListeners) {
  RecordingFlow* flow = MakeFlow();
  // The refs turn false once their objects are gone. The raw pointers would dangle after the
  // destroy and could not be tested.
  engine::Ref<Plexa::Flow> flowRef(flow);
  stage->Initialize(flow);
  stage->Deserialize(Bytes().Record("Recording", "a").b, instantiate);
  engine::Ref<Plexa::Item> item(Children()[0]);
  h.Rt().Destroy(&stage->GameObject());
  // The refs are checked only after a frame has run, which gives the destroy request time to take
  // effect.
  h.Frame();
  EXPECT_FALSE(flowRef);
  EXPECT_FALSE(item);
}

TEST_F(StageFixture, InstantiateGivingNoItemFails) {
  // EXPECT_THROW accepts derived types too, so any exception based on std::runtime_error satisfies
  // this.
  EXPECT_THROW(stage->SpawnItem("X", "", {}, engine::math::Identity(), {1, 1, 1}, "",
                                [](const std::string&, engine::Transform&) -> Plexa::Item* { return nullptr; }),
               std::runtime_error);
}

// A level past what a level may hold (too many items, a position or scale
// far out or not a number) is refused with the record and the limit, before
// the item is made.
TEST_F(StageFixture, LevelsPastTheLimitsAreRefusedWithTheLimit) {
  // Builds count records of which only the last gets the given position and scale. The fault is
  // therefore in record count - 1, and all records before it are good.
  auto level = [](size_t count, engine::Vec3 position, engine::Vec3 scale) {
    std::vector<uint8_t> out;
    Plexa::LevelWriter w(out);
    for (size_t i = 0; i < count; ++i) {
      w.WriteString("Ground");
      w.WriteString("");
      w.WriteVec3(i + 1 == count ? position : engine::Vec3(0, 0, 0));
      w.WriteQuatXYZW(engine::math::Identity());
      w.WriteVec3(i + 1 == count ? scale : engine::Vec3(1, 1, 1));
      w.WriteString("");
    }
    return out;
  };
  // A comparison with NaN is false, so a limit written as "refuse if greater than 2000" would let
  // it pass. This case makes sure that it is refused like a position too far out.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    // Serves twice: it is the index the error must name, and also the number of items that must
    // exist afterwards. With 1001 records, the one at index 1000 fails and 1000 items remain.
    long long record;
    const char* inMessage;
  } cases[] = {
      {"one item too many", level(Plexa::LevelLimits::MaxItems + 1, {0, 0, 0}, {1, 1, 1}), 1000, "more than 1000 items"},
      {"far out", level(3, {0, 0, 1e6f}, {1, 1, 1}), 2, "outside the 2000 units"},
      {"not a number", level(2, {nan, 0, 0}, {1, 1, 1}), 1, "outside the 2000 units"},
      {"a huge scale", level(1, {0, 0, 0}, {1, 1e4f, 1}), 0, "beyond the 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = h.Rt().CreateObject("Limited")->AddComponent<Plexa::Stage>();
    try {
      s->Deserialize(c.bytes, instantiate);
      ADD_FAILURE() << "the level was read";
    } catch (const LevelError& e) {
      EXPECT_EQ(e.GetKind(), LevelError::Kind::Spawn);
      EXPECT_EQ(e.Record(), c.record);
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
    // Equal, unlike in the test of broken payloads, because the limits are checked before the item
    // is made and the refused record leaves nothing behind.
    EXPECT_EQ(s->GetTransform().ChildCount(), static_cast<size_t>(c.record));
  }
  auto* full = h.Rt().CreateObject("Full")->AddComponent<Plexa::Stage>();
  // The limits themselves are allowed: exactly 1000 items, a position of 2000 either way and a
  // scale of 100 either way, so a negative scale is judged by its size.
  full->Deserialize(level(Plexa::LevelLimits::MaxItems, {-2000, 0, 2000}, {-100, 100, 1}), instantiate);
  EXPECT_EQ(full->GetTransform().ChildCount(), Plexa::LevelLimits::MaxItems);
}
