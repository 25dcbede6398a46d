#include "core/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = app::RateLimiter::Clock;

TEST(RateLimiterTest, LetsTwentyThroughInAnySecond) {
  app::RateLimiter limiter(20, 1s);
  const Clock::time_point t0{1h};
  int passed = 0;
  for (int i = 0; i < 100; ++i) passed += limiter.Allow(t0 + i * 1ms);
  EXPECT_EQ(passed, 20);
  EXPECT_FALSE(limiter.Allow(t0 + 999ms));
  // The first ones leave the window one by one; a flood that kept going the
  // whole time did not push them back.
  EXPECT_TRUE(limiter.Allow(t0 + 1000ms));
  EXPECT_FALSE(limiter.Allow(t0 + 1000ms));
  EXPECT_TRUE(limiter.Allow(t0 + 1001ms));
  passed = 0;
  for (int i = 0; i < 100; ++i) passed += limiter.Allow(t0 + 3s);
  EXPECT_EQ(passed, 20);
}

}  // namespace
