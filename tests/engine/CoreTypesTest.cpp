/*
 * Exercises the engine's basic types through their public calls: events, transforms, maths, random
 * draws, cultures, storage, preferences and the application's command line. Random draws and
 * transforms work on ambient state, so those tests first create a Runtime or a Harness, and that
 * object must outlive the calls made under it. The storage tests share process-wide state, the
 * persistent folder and the loaded preferences, which their fixture redirects before each test and
 * resets afterwards. Expected values are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Culture.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "support/Harness.h"

using engine::Object;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The tolerance is absolute and applies to each axis alone, so a failure names the axis that is
// off. It absorbs the rounding that sines and cosines leave, such as a tiny x where 0 is expected.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EventTest, OrderAndChangesDuringACall) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and reads it only when
  // the event fires. By then it holds the handle assigned below.
  engine::Event<int>::Handle second = 0;
  e.AddListener([&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.RemoveListener(second);                                      // not run this call
    e.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });  // runs from the next call
  });
  second = e.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Invoke(1);
  e.Invoke(2);
  // The second call removes a handle that is already gone, which changes nothing, and adds another
  // late listener. That one gets no turn, so late2 appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late2"}));
  e.RemoveAllListeners();
  EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(TransformTest, WorldAndLocalPosesAndReparenting) {
  testing_support::Harness h;
  Object* parent = Object::Create("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  Object* child = Object::Create("child", parent);
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // The parent's position is added last: (0,0,1) becomes (0,0,2) by scale, (2,0,0) by the turn,
  // then (12,0,0).
  ExpectNear(child->GetTransform().Position(), {12, 0, 0});  // +z turned to +x, doubled
  ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
  // The same steps undone in reverse: 12 - 10 leaves (2,0,0), turning back gives (0,0,2), halving
  // gives (0,0,1).
  ExpectNear(parent->GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

  child->GetTransform().SetParent(nullptr);  // world pose kept
  ExpectNear(child->GetTransform().Position(), {12, 0, 0});
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
  // As a root its local position was (12,0,0). Kept under this parent, it now means the world
  // point (10,0,-24), so the child moves.
  child->GetTransform().SetParent(&parent->GetTransform(), false);  // local pose kept
  ExpectNear(child->GetTransform().LocalPosition(), {12, 0, 0});
  // No cycles.
  parent->GetTransform().SetParent(&child->GetTransform());
  // The child already hangs below the parent, so the request is refused and the parent stays a
  // root.
  EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
}

TEST(TransformTest, ARotationWithoutLengthIsNoRotation) {
  testing_support::Harness h;
  Object* o = Object::Create("o");
  // Dividing this by its length of zero would give NaN, which would spread to every direction
  // derived from it and fail the comparison below.
  o->GetTransform().SetLocalRotation(engine::Quat(0, 0, 0, 0));
  ExpectNear(o->GetTransform().Forward(), {0, 0, 1});
  o->GetTransform().SetLocalPositionAndRotation({1, 2, 3}, engine::Quat(0, 0, 0, 2));  // scaled: made unit
  EXPECT_NEAR(glm::length(o->GetTransform().LocalRotation()), 1.0f, 1e-6f);
}

TEST(TransformTest, ChildOrder) {
  testing_support::Harness h;
  Object* p = Object::Create("p");
  Object* a = Object::Create("a", p);
  Object* b = Object::Create("b", p);
  Object* c = Object::Create("c", p);
  c->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(p->GetTransform().Child(0), &c->GetTransform());
  // Moving c to the front makes the order c, a, b, which shifts a from 0 to 1.
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
  c->GetTransform().SetAsLastSibling();
  // The order is a, b, c again, so b is back from 2 to 1.
  EXPECT_EQ(b->GetTransform().SiblingIndex(), 1);
  EXPECT_EQ(p->GetTransform().Find("c"), &c->GetTransform());
}

TEST(MathTest, EulerConventionsAndRoundTrips) {
  // Yaw 0 faces +z, yaw 90 faces +x; pitch 50 looks down.
  ExpectNear(math::Forward(math::Euler(0, 0, 0)), {0, 0, 1});
  ExpectNear(math::Forward(math::Euler(0, 90, 0)), {1, 0, 0});
  const Vec3 down = math::Forward(math::Euler(50, 0, 0));
  EXPECT_LT(down.y, 0);
  // A pitch of 50 degrees lowers the unit vector by sin 50, about 0.766.
  EXPECT_NEAR(down.y, -std::sin(50 * math::Deg2Rad), 1e-5);
  const Vec3 samples[] = {{50, 0, 0}, {10, 200, 30}, {0, 270, 0}, {80, 45, 350}};
  for (const Vec3& e : samples) {
    // Different angle triples can describe one rotation, for example yaw 270 and yaw -90, so the
    // rotations are compared and not the angles.
    const Vec3 back = math::EulerAngles(math::Euler(e));
    EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // The direction passed in has length 1.41 and need not be unit; the resulting forward is.
  ExpectNear(math::Forward(math::LookRotation({1, 0, 1})), glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(math::Normalized({0, 0, 0}), {0, 0, 0});
}

TEST(RandomTest, SeedRepeatsAndRangesHold) {
  const engine::Runtime rt;
  engine::Random::Seed(42);
  std::vector<float> first;
  for (int i = 0; i < 8; ++i) first.push_back(engine::Random::Value());
  // Seeding again rewinds the sequence, so the same eight values must come out bit for bit.
  engine::Random::Seed(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(engine::Random::Value(), first[i]);
  for (int i = 0; i < 1000; ++i) {
    // The integer range leaves out its upper bound, giving 3, 4 or 5, while the float range may
    // reach its own.
    const int v = engine::Random::Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    const float f = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // With equal bounds there is no value below the upper one, so the bound itself is returned.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

// Each Runtime draws from a generator of its own, so draws in one leave
// another's sequence as it would be alone; a new one draws as seeded with 1.
TEST(RandomTest, EachRuntimeDrawsItsOwnSequence) {
  // Draws from whichever Runtime is current when it is called, not when it is defined.
  auto draws = [](int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::Random::NextU32());
    return out;
  };
  std::vector<uint32_t> alone;
  {
    const engine::Runtime rt;
    engine::Random::Seed(1);
    alone = draws(6);
  }
  engine::Runtime a, b;
  std::vector<uint32_t> inA, inB;
  for (int i = 0; i < 3; ++i) {
    {
      const engine::CurrentRuntime current(a);
      // Seeded in the first round only. Seeding in each round would repeat the same two numbers
      // three times.
      if (i == 0) engine::Random::Seed(9);
      for (uint32_t v : draws(2)) inA.push_back(v);
    }
    const engine::CurrentRuntime current(b);  // never seeded
    for (uint32_t v : draws(2)) inB.push_back(v);
  }
  // Three pairs drawn between the draws of a equal six in a row from a Runtime seeded with 1.
  EXPECT_EQ(inB, alone);
  EXPECT_NE(inA, alone);
  {
    const engine::Runtime c;
    engine::Random::Seed(9);
    EXPECT_EQ(draws(6), inA);
  }
}

TEST(RandomTest, WithoutARuntimeNothingDraws) {
  // A Runtime left alive by another test would make the throws below impossible, so the test stops
  // here.
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  EXPECT_THROW(engine::Random::Seed(1), std::logic_error);
  EXPECT_THROW(engine::Random::Value(), std::logic_error);
  EXPECT_EQ(engine::Random::Range(2, 2), 2) << "an empty range draws nothing";
}

TEST(CultureTest, FormattingAndParsingFollowTheSeparator) {
  engine::Culture comma;
  comma.decimalSeparator = ',';
  engine::Culture point;
  EXPECT_EQ(comma.FormatFloat(1.5f), "1,5");
  EXPECT_EQ(point.FormatFloat(1.5f), "1.5");
  float v = 0;
  EXPECT_TRUE(comma.ParseFloat("2,25", v));
  EXPECT_FLOAT_EQ(v, 2.25f);
  // The other separator fails the whole parse; it does not end the number early and yield 2.
  EXPECT_FALSE(comma.ParseFloat("2.25", v));
  EXPECT_TRUE(point.ParseFloat("-0.125", v));
  EXPECT_FLOAT_EQ(v, -0.125f);
  EXPECT_FALSE(point.ParseFloat("1.5x", v));
  // Shortest text that reads back the same.
  const float tricky = 0.1f + 0.2f;
  EXPECT_TRUE(point.ParseFloat(point.FormatFloat(tricky), v));
  EXPECT_EQ(v, tricky);
}

// Gives each test an absent folder to start from and a preference store that holds nothing from
// the test before.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("ombrel-storage-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    engine::Storage::SetPersistentFolder(dir_);
    // Comes after the folder change, so the store is read with the new folder in place.
    engine::Preferences::Reload();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    engine::Storage::SetPersistentFolder({});
    engine::Preferences::Reload();
  }
  std::filesystem::path dir_;
};

TEST_F(StorageTest, WholeFilesAndMissingOnes) {
  const auto p = engine::Storage::PersistentFolder() / "sub" / "f.bin";
  // The 0 and the 255 would show up a write that stops at a terminator or treats the bytes as
  // text.
  const uint8_t bytes[] = {0, 1, 2, 255};
  // The folder "sub" does not exist yet, so the write has to create it.
  ASSERT_TRUE(engine::Storage::WriteAllBytes(p, bytes, sizeof bytes));
  auto back = engine::Storage::ReadAllBytes(p);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, std::vector<uint8_t>(bytes, bytes + 4));
  EXPECT_FALSE(std::filesystem::exists(p.string() + ".tmp"));
  EXPECT_FALSE(engine::Storage::ReadAllBytes(dir_ / "none").has_value());
  EXPECT_THROW(engine::Storage::ReadAllBytesOrThrow(dir_ / "none"), engine::FileNotFoundError);
}

TEST_F(StorageTest, PreferencesSurviveAReload) {
  engine::Preferences::SetString("persistentDataPath", "/x/y");
  engine::Preferences::SetInt("n", 3);
  engine::Preferences::SetFloat("f", 0.5f);
  ASSERT_TRUE(engine::Preferences::Save());
  // Drops the values in memory, so the getters below can only be answered from the file.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("persistentDataPath"), "/x/y");
  EXPECT_EQ(engine::Preferences::GetInt("n"), 3);
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("f"), 0.5f);
  EXPECT_EQ(engine::Preferences::GetInt("missing", -1), -1);
  EXPECT_EQ(engine::Preferences::GetInt("persistentDataPath", -1), -1);  // wrong type: fallback
  // Nothing changed since the save: nothing is written.
  std::filesystem::remove(engine::Preferences::FilePath());
  // Reports success although it writes nothing; the deleted file staying away is the proof.
  EXPECT_TRUE(engine::Preferences::SaveIfChanged());
  EXPECT_FALSE(std::filesystem::exists(engine::Preferences::FilePath()));
  engine::Preferences::SetInt("n", 4);
  EXPECT_TRUE(engine::Preferences::SaveIfChanged());
  EXPECT_TRUE(std::filesystem::exists(engine::Preferences::FilePath()));
  // A damaged file is ignored, not fatal.
  engine::Storage::WriteAllText(engine::Preferences::FilePath(), "{not json");
  engine::Preferences::Reload();
  EXPECT_FALSE(engine::Preferences::HasKey("n"));
}

// Whatever is found at the preferences path, the store starts (empty, with
// a warning when a file was there but unusable) and saving never throws.
TEST_F(StorageTest, PreferencesFilesThatCannotBeUsed) {
  namespace fs = std::filesystem;
  const fs::path path = engine::Preferences::FilePath();
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* warning;  // null: none
    bool saves;
  };
  const Case cases[] = {
      {"empty", [&] { engine::Storage::WriteAllText(path, ""); }, nullptr, true},
      {"only blanks", [&] { engine::Storage::WriteAllText(path, " \n\t\n"); }, nullptr, true},
      {"damaged", [&] { engine::Storage::WriteAllText(path, "{\"n\": "); }, "damaged", true},
      {"not an object", [&] { engine::Storage::WriteAllText(path, "[1]"); }, "damaged", true},
      {"too large",
       [&] {
         // The padding makes valid JSON eight bytes longer than the limit, so only its size can be
         // the reason to refuse it.
         std::string text = "{\"n\": 1" + std::string(engine::Preferences::MaxFileBytes, ' ') + "}";
         engine::Storage::WriteAllText(path, text);
       },
       "larger than", true},
      {"a folder", [&] { fs::create_directories(path / "inside"); }, "not a file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // Clears what the previous case left, which may be a file, a folder or nothing. The error code
    // keeps a failure from throwing.
    fs::remove_all(path, ec);
    c.make();
    // A new capture for each case, so a warning from an earlier one is not counted.
    engine::LogCapture log;
    engine::Preferences::Load();
    EXPECT_FALSE(engine::Preferences::HasKey("n"));
    if (c.warning)
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    else
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // Gives the save something to write; an unchanged store would report success without touching
    // the path.
    engine::Preferences::SetInt("m", 2);
    bool saved = false;
    EXPECT_NO_THROW(saved = engine::Preferences::SaveIfChanged());
    EXPECT_EQ(saved, c.saves);
    if (c.saves) {
      // Reading back shows that the unusable file was really replaced, not just that the save
      // claimed so.
      engine::Preferences::Load();
      EXPECT_EQ(engine::Preferences::GetInt("m"), 2);
    }
  }
  std::error_code ec;
  fs::remove_all(path, ec);
}

TEST_F(StorageTest, StoredNumbersOutOfRangeGiveTheFallback) {
  engine::Storage::WriteAllText(engine::Preferences::FilePath(),
                                R"({"big": 1000000000000, "low": -3000000000, "huge": 1e300, "edge": 2147483647})");
  engine::Preferences::Load();
  // 10^12 is above the largest int, 2147483647, and gives the fallback, not a wrapped number. The
  // "edge" value is exactly that limit and is kept.
  EXPECT_EQ(engine::Preferences::GetInt("big", -1), -1);
  EXPECT_EQ(engine::Preferences::GetInt("low", -1), -1);
  EXPECT_EQ(engine::Preferences::GetInt("edge", -1), 2147483647);
  EXPECT_EQ(engine::Preferences::GetFloat("huge", -1), -1);
  // The same stored number fits a float, whose limit is about 3.4e38, so the range check depends
  // on the type asked for. 1e300 is beyond both.
  EXPECT_EQ(engine::Preferences::GetFloat("big", -1), 1e12f);
}

// The exit of a run saves the changed preferences; a folder in their place
// is a warning, not an abort.
TEST_F(StorageTest, ARunEndsCleanlyWhenThePreferencesCannotBeWritten) {
  // The inner folder makes this one non-empty, so a plain remove cannot clear it out of the way.
  std::filesystem::create_directories(engine::Preferences::FilePath() / "inside");
  engine::AppOptions options;
  options.headless = true;
  options.frames = 2;
  engine::LogCapture log;
  engine::Application app(options);
  // The change is what makes the exit try to save; without it there would be nothing to write and
  // no warning.
  const int code = app.Run([](engine::Runtime&) { engine::Preferences::SetInt("played", 1); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not be saved"));
}

TEST(ApplicationTest, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  };
  // The failing cases each break one rule: a setting without "=", a missing value, a frame count
  // of zero, a size without "x" and an unknown option.
  const Case cases[] = {
      {{"ombrel", "--headless", "--frames", "10", "--size", "1080x1920", "--screenshot", "a.png", "--set", "alarm=2"},
       true},
      {{"ombrel", "--set", "novalue"}, false},
      {{"ombrel", "--frames"}, false},
      {{"ombrel", "--frames", "0"}, false},
      {{"ombrel", "--size", "540by960"}, false},
      {{"ombrel", "--bogus"}, false},
  };
  for (const Case& c : cases) {
    // New options for each case, so values parsed earlier cannot make a later check pass.
    engine::AppOptions o;
    std::string err;
    std::vector<char*> argv;
    // The parser takes the argument type of main, while these are string literals, which must not
    // be written to.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(engine::Application::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, err), c.ok) << err;
    if (c.ok) {
      EXPECT_TRUE(o.headless);
      EXPECT_EQ(o.frames, 10);
      EXPECT_EQ(o.width, 1080);
      EXPECT_EQ(o.height, 1920);
      EXPECT_EQ(o.screenshot, "a.png");
      // The setting is split at "=" and its value stays text, so 2 is compared as a string.
      EXPECT_EQ(o.settings.at("alarm"), "2");
    } else {
      EXPECT_FALSE(err.empty());
    }
  }
}

}  // namespace
