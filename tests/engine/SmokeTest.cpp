/*
 * Steps a fresh harness three frames and expects a count of three.
 */
#include <gtest/gtest.h>
#include "support/Harness.h"
TEST(Smoke, Steps) { testing_support::Harness h; h.Frames(3); EXPECT_EQ(engine::Time::FrameCount(), 3u); }
