// Which levels the level list marks as winnable unseen.
#include <gtest/gtest.h>

#include "bot/StealthMarks.h"

using Ombrel::Bot::StealthMarks;

// Hand-written Markdown tables go through the parser, and the returned set holds the levels whose
// own cell under a stealth heading says yes or has a tick.
TEST(StealthMarksTest, ReadsTheStealthColumnOfTheLevelTable) {
  const std::string list =
      "# Levels\n"
      "Text that mentions stealth outside a table.\n\n"
      "| Chapter | Levels |\n|---|---|\n| 1 | yes |\n\n"  // no stealth column: nothing from here
      "| Level | Introduces | How it is solved | Stealth-solvable |\n"
      "|------:|------------|------------------|:---:|\n"
      "| 1 | walking | walk to the chests | yes |\n"
      "| **2** | a stealth kill | kill the guard | no |\n"
      "| 3 | patrols | wait for the patrol | \xE2\x9C\x93 |\n"
      "| Level 12 | lasers | time the beams | Yes, with a kill |\n"
      "| 13 | the dog | fight | - |\n"
      "| 14 | a fight | stealth kills do not help | |\n";
  // Level 12 counts despite the words around its number and after its yes; 14 names stealth only
  // in another column.
  EXPECT_EQ(StealthMarks::Parse(list), (std::set<int64_t>{1, 3, 12}));
}

TEST(StealthMarksTest, ATableWithoutAStealthColumnMarksNothing) {
  EXPECT_TRUE(StealthMarks::Parse("| Level | Solution |\n|---|---|\n| 1 | stealth kill |\n| 2 | yes |\n").empty());
  // A path that cannot be read yields an empty set.
  EXPECT_TRUE(StealthMarks::Read("no/such/file.md").empty());
}
