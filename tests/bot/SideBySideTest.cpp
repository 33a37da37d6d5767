// Two games booted in one process, side by side on one thread, on different
// shipped levels, each played by the automated player a frame at a time in
// turn: each wins its level, and each play is the very play it is alone.
#include <gtest/gtest.h>

#include "bot/Autoplayer.h"
#include "bot/PlayThrough.h"
#include "engine/core/Log.h"

using Ombrel::Bot::Autoplayer;
using Ombrel::Bot::LevelReport;
using Ombrel::Bot::PlayThrough;
using Ombrel::Bot::Route;

TEST(SideBySideTest, TwoGamesOnDifferentLevelsAreEachWonAsTheyAreAlone) {
  engine::Log::SetStderr(false);
  struct Play {
    int64_t level;
    Route route;
  };
  // A fight with shots (whose critical hits draw from the random generator)
  // beside a stealth play with a kill (its forecast boots a session of its
  // own, in the middle of the other game).
  const Play plays[] = {{4, Route::Fight}, {5, Route::Stealth}};
  const Autoplayer::Options options;
  PlayThrough a(plays[0].level, plays[0].route, options);
  PlayThrough b(plays[1].level, plays[1].route, options);
  bool aOn = true, bOn = true;
  int turns = 0;
  while (aOn || bOn) {
    if (aOn) aOn = a.Advance();
    if (bOn) bOn = b.Advance();
    ++turns;
  }
  const LevelReport& ra = a.Report();
  const LevelReport& rb = b.Report();
  EXPECT_TRUE(ra.won) << ra.MachineLine();
  EXPECT_TRUE(rb.won) << rb.MachineLine();
  EXPECT_TRUE(ra.alarm && ra.shots > 0) << ra.MachineLine();
  EXPECT_TRUE(!rb.alarm && rb.kills > 0) << rb.MachineLine();
  EXPECT_GT(turns, 60 * 20) << "both ran for many frames at once";
  // Nothing of one game reached the other.
  EXPECT_EQ(ra.MachineLine(), Autoplayer::Play(plays[0].level, plays[0].route, options).MachineLine());
  EXPECT_EQ(rb.MachineLine(), Autoplayer::Play(plays[1].level, plays[1].route, options).MachineLine());
  engine::Log::SetStderr(true);
}
