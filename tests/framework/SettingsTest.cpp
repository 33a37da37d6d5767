/*
 * Writes small JSON texts to a temporary file and loads them as settings, checking lookups by
 * name, the separate name space of each value kind, and the errors for malformed input. Lookups go
 * through an index built from public lists, so a change to a list shows after OnEnable has run
 * again. The last test loads the asset the game ships with.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/Storage.h"
#include "framework/Settings.h"

using Mirel::Settings;

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("settings_test_" + std::to_string(getpid()) + ".json");
  // Removing a file that is already gone is no error, so a test may delete it itself.
  void TearDown() override { std::filesystem::remove(file); }
  std::shared_ptr<Settings> LoadText(const std::string& text) {
    EXPECT_TRUE(engine::Storage::WriteAllText(file, text));
    return Settings::Load(file);
  }
};

TEST_F(SettingsFile, LaterItemOfTheSameNameWinsAndKindsHaveTheirOwnNames) {
  auto s = LoadText(R"({
    "strings": [{"name": "mode", "value": "fast"}],
    "ints": [{"name": "count", "value": 1}, {"name": "count", "value": 2}, {"name": "mode", "value": 7}]
  })");
  EXPECT_EQ(s->GetInt("count"), 2);
  EXPECT_EQ(s->GetString("mode"), "fast");
  EXPECT_EQ(s->GetInt("mode"), 7);
  // Only among the ints: no string, and names are case-sensitive.
  EXPECT_EQ(s->GetString("count"), std::nullopt);
  EXPECT_EQ(s->GetInt("Count"), 0);
  // The float list is absent: every float is 0.
  EXPECT_EQ(s->GetFloat("count"), 0.0f);
  EXPECT_EQ(s->GetFloat("anything"), 0.0f);
}

TEST_F(SettingsFile, ReenablingRebuildsFromTheListsAsTheyAreNow) {
  auto s = LoadText(R"({"floats": [{"name": "speed", "value": 1.5}]})");
  EXPECT_FLOAT_EQ(s->GetFloat("speed"), 1.5f);
  s->floats.clear();
  s->floats.push_back({"gravity", 9.8f});
  EXPECT_FLOAT_EQ(s->GetFloat("speed"), 1.5f);  // not yet re-indexed
  s->OnEnable();
  EXPECT_EQ(s->GetFloat("speed"), 0.0f);
  EXPECT_FLOAT_EQ(s->GetFloat("gravity"), 9.8f);
}

TEST_F(SettingsFile, BrokenAssetsAreRefusedWithTheFileAndTheReason) {
  // Each text must fail with its own reason. 1.5 is not an integer and 3000000000 is above the
  // 32-bit maximum of 2147483647, so both count as having no value, just as a number does among
  // the strings.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not a JSON object"},
      {R"({"ints": {"name": "a"}})", "not an array"},
      {R"({"ints": [{"value": 1}]})", "no \"name\""},
      {R"({"ints": [{"name": "a", "value": 1.5}]})", "(\"a\") has no value"},
      {R"({"ints": [{"name": "a", "value": 3000000000}]})", "(\"a\") has no value"},
      {R"({"strings": [{"name": "a", "value": 3}]})", "(\"a\") has no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      LoadText(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // The message has to name the file as well as the reason.
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // With the file gone, loading must throw too, not return empty settings.
  std::filesystem::remove(file);
  EXPECT_THROW(Settings::Load(file), std::runtime_error);
}

TEST(SettingsAsset, TheShippedAssetLoads) {
  auto s = Settings::LoadDefault();
  ASSERT_NE(s, nullptr);
  EXPECT_GT(s->GetInt("levelTitleFontSize"), 0);
}

}  // namespace
