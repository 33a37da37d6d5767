/*
 * Checks level progress as it is kept in SecurePrefs: the selected level, the highest completed
 * one and the best score of a level, under keys built from the level type. The fixture turns the
 * three Level events into lines of text, so one comparison covers which events fired, with what
 * values and in what order. Calls without a type work on "main".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"

using Mirel::SecurePrefs;
using Vey::Level;

namespace {

// A fresh store, and every notification written down as a line of text.
// A run of its own: its store and its listeners go with its Runtime.
class LevelTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
  std::vector<std::string> events;

  void SetUp() override {
    // Both keys are 16 bytes long; Init throws on a length that AES does not take.
    SecurePrefs::Init("level test key 1", "level test key 2");
    Level::OnGainScore.AddListener(
        [this](const std::string& t, float g) { events.push_back("gain " + t + " " + Num(g)); });
    Level::OnUnlockLevel.AddListener(
        [this](const std::string& t, int64_t l) { events.push_back("unlock " + t + " " + std::to_string(l)); });
    Level::OnComplete.AddListener([this](const std::string& t, int64_t l, float s, float time) {
      events.push_back("complete " + t + " " + std::to_string(l) + " " + Num(s) + " " + Num(time));
    });
  }
  // std::to_string writes six decimals, so the trailing zeros go first and then a bare point:
  // "12.500000" becomes "12.5" and "10.000000" becomes "10".
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  using Events = std::vector<std::string>;
};

TEST_F(LevelTest, FreshStoreSelectsLevelOneAndStoresIt) {
  EXPECT_FALSE(SecurePrefs::HasKey("level_main"));
  EXPECT_EQ(Level::SelectedLevel(), 1);
  EXPECT_EQ(SecurePrefs::GetLong("level_main"), 1);
  EXPECT_EQ(Level::CompletedLevels(), 0);
  // Asking for the completed level stores nothing, unlike asking for the selected one, which
  // writes its default of 1.
  EXPECT_FALSE(SecurePrefs::HasKey("level_main_completed"));
  // A stored 0 counts as nothing.
  SecurePrefs::SetLong("level_bonus", 0);
  EXPECT_EQ(Level::GetSelected("bonus"), 1);
  EXPECT_EQ(SecurePrefs::GetLong("level_bonus"), 1);

  Level::Select("main", 7);
  EXPECT_EQ(Level::SelectedLevel(), 7);
  Level::Select(9);
  EXPECT_EQ(SecurePrefs::GetLong("level_main"), 9);
  EXPECT_EQ(Level::GetSelected("bonus"), 1);  // types keep their own progress
}

TEST_F(LevelTest, KeysAreBuiltFromTheTypeAndSubKey) {
  EXPECT_EQ(Level::Key("main"), "level_main");
  EXPECT_EQ(Level::Key("main", ""), "level_main");
  EXPECT_EQ(Level::Key("main", "completed"), "level_main_completed");
  EXPECT_EQ(Level::Key("main", "12"), "level_main_12");
}

TEST_F(LevelTest, CompletionWithoutScoreUnlocksTheNextLevel) {
  Level::Complete(3, 0, 0);
  EXPECT_EQ(Level::CompletedLevels(), 3);
  // A score of 0 leaves no score entry, which is why a repeated completion below still counts as a
  // first one and unlocks again.
  EXPECT_FALSE(SecurePrefs::HasKey("level_main_3"));
  EXPECT_EQ(events, (Events{"unlock main 4", "complete main 3 0 0"}));
  // The game completes every level with 0: each completion unlocks again.
  events.clear();
  Level::Complete(3, 0, 0);
  EXPECT_EQ(events, (Events{"unlock main 4", "complete main 3 0 0"}));
}

TEST_F(LevelTest, OnlyABetterScoreIsStoredAndReported) {
  Level::Complete(2, 10, 5);
  EXPECT_EQ(Level::GetScore(2), 10);
  EXPECT_EQ(events, (Events{"gain main 10", "unlock main 3", "complete main 2 10 5"}));
  events.clear();
  Level::Complete(2, 8, 4);
  EXPECT_EQ(Level::GetScore(2), 10);
  // The lower score is neither stored nor reported as a gain, and with a score already stored the
  // next level is not unlocked a second time.
  EXPECT_EQ(events, (Events{"complete main 2 8 4"}));
  events.clear();
  Level::Complete(2, 12.5f, 3);
  EXPECT_EQ(Level::GetScore("main", 2), 12.5f);
  // The gain is the difference from the stored best, 12.5 - 10 = 2.5, not the new score itself.
  EXPECT_EQ(events, (Events{"gain main 2.5", "complete main 2 12.5 3"}));
}

TEST_F(LevelTest, AnEarlierCompletionNeverLowersTheHighest) {
  Level::Complete(5, 0, 0);
  Level::Complete(1, 0, 0);
  EXPECT_EQ(Level::CompletedLevels(), 5);
  Level::Complete("bonus", 2, 0, 0);
  EXPECT_EQ(Level::GetCompletedLevels("bonus"), 2);
  EXPECT_EQ(Level::CompletedLevels(), 5);
  EXPECT_EQ(events.back(), "complete bonus 2 0 0");
}

}  // namespace
