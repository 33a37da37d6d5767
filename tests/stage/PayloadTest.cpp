/*
 * Pins the JSON text that Plexa::WritePayload makes from a record, and what Plexa::ReadPayload
 * makes of such text. A record names its fields in one Visit template, which serves writing and
 * reading alike, so a key cannot differ between the two. Some tests write a Record, read the text
 * into a second one and compare. Others feed hand-written JSON and check either the fields or the
 * message of the PayloadError. Two rules run through the reading tests: a read starts from a
 * default record, not from the values already in the target, and a read that fails leaves the
 * target unchanged.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/BitCast.h"
#include "stage/Payload.h"

namespace {

// Travels as its integer value: Sweep is written as 1, and a 2 in the text reads back as Track.
enum class Mode : int32_t { Off = 0, Sweep = 1, Track = 2 };

// Both defaults are non-zero, so a key left out of the text can be told from one that was zeroed.
struct Inner {
  float speed = 1.5f;
  bool on = true;
  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("on", on);
  }
};

struct Record {
  int32_t count = 3;
  float ratio = 0.5f;
  std::string label = "guard";
  engine::Vec3 offset{1, 2, 3};
  engine::Vec2 size{0, 0};
  engine::Color tint{1, 0, 0, 1};
  Mode mode = Mode::Sweep;
  Inner inner;
  std::vector<engine::Vec3> points;
  std::vector<Inner> steps;
  std::array<int32_t, 3> slots{7, 8, 9};
  int64_t big = 0;
  uint8_t small = 1;
  // The order of these calls is the order of the keys in the text, so moving a line changes the
  // written payload.
  template <class V>
  void Visit(V& v) {
    v("count", count);
    v("ratio", ratio);
    v("label", label);
    v("offset", offset);
    v("size", size);
    v("tint", tint);
    v("mode", mode);
    v("inner", inner);
    v("points", points);
    v("steps", steps);
    v("slots", slots);
    v("big", big);
    v("small", small);
  }
};

}  // namespace

TEST(Payload, WritesKeysInDeclarationOrderWithShortestNumbers) {
  Record r;
  // The float 0.1f widened to a double would print as 0.10000000149011612; the expected 0.1 is the
  // shortest text that still gives the same float.
  r.points = {{0.1f, 0, -2}};
  r.steps = {Inner{}, Inner{2, false}};
  // This is -(2^53 + 1), which a double cannot hold. Passing it through one would end in 992
  // instead of 993.
  r.big = -9007199254740993LL;
  EXPECT_EQ(Plexa::WritePayload(r),
            "{\"count\":3,\"ratio\":0.5,\"label\":\"guard\",\"offset\":{\"x\":1,\"y\":2,\"z\":3},"
            "\"size\":{\"x\":0,\"y\":0},\"tint\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1},\"mode\":1,"
            "\"inner\":{\"speed\":1.5,\"on\":true},\"points\":[{\"x\":0.1,\"y\":0,\"z\":-2}],"
            "\"steps\":[{\"speed\":1.5,\"on\":true},{\"speed\":2,\"on\":false}],\"slots\":[7,8,9],"
            "\"big\":-9007199254740993,\"small\":1}");
}

TEST(Payload, ReadsFromDefaultsOverwritingOnlyThePresentKeys) {
  Record r;
  r.count = 99;  // not kept: reading starts from a default record
  Plexa::ReadPayload(R"({"label":"dog","offset":{"y":5},"inner":{"on":false},"unknown":{"deep":[1,2]},
                         "steps":[{"speed":4}],"slots":[1],"mode":2})",
                     r);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.label, "dog");
  EXPECT_EQ(r.offset, engine::Vec3(1, 5, 3));
  EXPECT_FLOAT_EQ(r.inner.speed, 1.5f);
  EXPECT_FALSE(r.inner.on);
  ASSERT_EQ(r.steps.size(), 1u);
  EXPECT_FLOAT_EQ(r.steps[0].speed, 4.0f);
  EXPECT_TRUE(r.steps[0].on);  // elements start from their defaults too
  // A fixed array keeps the elements the text doesn't reach: [1] replaces only the 7, while a
  // vector such as steps takes its length from the text.
  EXPECT_EQ(r.slots, (std::array<int32_t, 3>{1, 8, 9}));
  EXPECT_EQ(r.mode, Mode::Track);

  Record empty;
  empty.label = "changed";
  // Empty text counts as a payload without keys, not as invalid JSON, so the whole record goes
  // back to its defaults.
  Plexa::ReadPayload("", empty);
  EXPECT_EQ(empty.label, "guard");
}

TEST(Payload, RoundTripsEveryValueExactly) {
  Record r;
  r.ratio = 0.1f;
  // The largest finite float and the smallest normal one, where a digit too few would overflow or
  // change the value.
  r.offset = {1e-7f, 3.4028235e38f, -1.17549435e-38f};
  r.size = {16777216.0f, 0.3333333f};
  r.label = "quote \" backslash \\ newline \n tab \t ctrl \x01 unicode \xC3\xA9";
  r.points = {{1.0f / 3.0f, 2.0f / 3.0f, -0.0f}};
  // Its magnitude is one more than INT64_MAX, so code that parses the digits first and negates
  // afterwards would overflow.
  r.big = INT64_MIN;
  r.small = 255;
  const std::string text = Plexa::WritePayload(r);
  Record back;
  Plexa::ReadPayload(text, back);
  EXPECT_EQ(back.ratio, r.ratio);
  EXPECT_EQ(back.offset, r.offset);
  EXPECT_EQ(back.size, r.size);
  EXPECT_EQ(back.label, r.label);
  EXPECT_EQ(back.points, r.points);
  EXPECT_EQ(back.big, r.big);
  EXPECT_EQ(back.small, r.small);
  // Comparing texts also catches what == on floats cannot: -0 and 0 are equal as values but differ
  // once a sign is written.
  EXPECT_EQ(Plexa::WritePayload(back), text);
}

TEST(Payload, FloatsWithoutAJsonNumberReadBackBitForBit) {
  const float values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), engine::BitCast<float>(0xffc00000u),
                          engine::BitCast<float>(0x7f800001u), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
  for (const float f : values) {
    SCOPED_TRACE(engine::BitCast<uint32_t>(f));
    Record r;
    r.ratio = f;
    r.points = {{f, 0, 0}};
    const std::string text = Plexa::WritePayload(r);
    Record back;
    Plexa::ReadPayload(text, back);
    // Bits are compared because a NaN is unequal even to itself, and because the NaNs in the list
    // differ only in sign and payload bits.
    EXPECT_EQ(engine::BitCast<uint32_t>(back.ratio), engine::BitCast<uint32_t>(f)) << text;
    ASSERT_EQ(back.points.size(), 1u);
    EXPECT_EQ(engine::BitCast<uint32_t>(back.points[0].x), engine::BitCast<uint32_t>(f));
  }
  Record r;
  r.ratio = std::numeric_limits<float>::quiet_NaN();
  r.inner.speed = -std::numeric_limits<float>::infinity();
  const std::string text = Plexa::WritePayload(r);
  EXPECT_NE(text.find(R"("ratio":"NaN")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("speed":"-Infinity")"), std::string::npos) << text;
}

TEST(Payload, BadPayloadsFailAndLeaveTheRecordAlone) {
  struct Case {
    const char* text;
    const char* inMessage;
  };
  const Case cases[] = {
      {"{\"count\":", "not valid JSON"},
      {"{\"count\":1e400}", "not valid JSON"},  // beyond a double
      {"[1,2]", "not a JSON object"},
      {"12", "not a JSON object"},
      {"{\"count\":\"three\"}", "'count' is not a number"},
      {"{\"count\":1.5}", "'count' is not an integer"},
      {"{\"count\":3000000000}", "'count' is out of range"},
      {"{\"small\":-1}", "'small' is out of range"},
      {"{\"small\":256}", "'small' is out of range"},
      {"{\"ratio\":-3.5e38}", "'ratio' is out of range"},  // beyond a float
      {"{\"offset\":[1,2,3]}", "'offset' is not an object"},
      {"{\"offset\":{\"x\":\"1\"}}", "'offset.x' is not a number"},
      {"{\"points\":{}}", "'points' is not an array"},
      {"{\"steps\":[{\"on\":1}]}", "'steps[0].on' is not true or false"},
      {"{\"label\":null}", "'label' is not a string"},
      {"{\"ratio\":null}", "'ratio' is not a number"},
      {"{\"ratio\":1e39}", "'ratio' is out of range"},
      {"{\"ratio\":\"nan\"}", "'ratio' is not a number"},
      {"{\"ratio\":\"NaN:0x3f800000\"}", "'ratio' is not a number"},  // the bits of 1, not a NaN
  };
  // The nesting sits under a key the record doesn't have, so the depth limit must hold for skipped
  // values too.
  const std::string deep = "{\"unknown\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // The case keeps only a pointer into deep, so deep must stay alive and unmodified until the loop
  // is done.
  all.push_back({deep.c_str(), "nested deeper than 32 levels"});
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.text).substr(0, 40));
    Record r;
    // Differs from the default "guard", so the check below notices a reset to defaults as well as
    // a partial read.
    r.label = "kept";
    try {
      Plexa::ReadPayload(c.text, r);
      ADD_FAILURE() << "no error";
    } catch (const Plexa::PayloadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.label, "kept");
  }
  // A whole number written as a float is still an integer.
  Record r;
  Plexa::ReadPayload("{\"count\":4.0}", r);
  EXPECT_EQ(r.count, 4);
}

TEST(Payload, CommaCultureDoesNotChangeTheText) {
  engine::Culture comma;
  comma.decimalSeparator = ',';
  engine::Culture::SetCurrent(comma);
  Record r;
  r.ratio = 2.75f;
  const std::string text = Plexa::WritePayload(r);
  EXPECT_NE(text.find("\"ratio\":2.75"), std::string::npos);
  Record back;
  Plexa::ReadPayload(text, back);
  EXPECT_EQ(back.ratio, 2.75f);
  // The culture outlives the test, and later tests would format with a comma. The checks above are
  // EXPECT, which do not return early, so a failed one still gets here.
  engine::Culture::SetCurrent(engine::Culture{});
}
