#include <gtest/gtest.h>

#include <chrono>

#include "core/ReloadBudget.h"

using app::ReloadBudget;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ReloadBudget, ThreeInAnyMinute) {
  const ReloadBudget::Clock::time_point t0{};
  // Offsets from t0 and what TryTake answers, in order: the fourth inside
  // the minute is refused, and a refusal takes nothing from the budget.
  const struct {
    ReloadBudget::Clock::duration at;
    bool allowed;
  } steps[] = {
      {seconds(0), true},                        //
      {seconds(1), true},                        //
      {seconds(2), true},                        //
      {seconds(3), false},                       // fourth within the minute
      {seconds(59) + milliseconds(999), false},  // the first still counts
      {seconds(60), true},                       // the first has left the window
      {seconds(61), true},                       // ... and the one at 1 s
      {seconds(61), false},                      // 2 s, 60 s and 61 s fill it
      {seconds(200), true},                      // a quiet spell empties it
  };
  ReloadBudget budget;
  for (const auto& s : steps)
    EXPECT_EQ(budget.TryTake(t0 + s.at), s.allowed) << "at " << seconds(s.at / seconds(1)).count() << " s";
}

TEST(ReloadBudget, ResetGivesTheFullBudgetBack) {
  const ReloadBudget::Clock::time_point t0{};
  ReloadBudget budget(2, seconds(10));
  EXPECT_TRUE(budget.TryTake(t0));
  EXPECT_TRUE(budget.TryTake(t0));
  EXPECT_FALSE(budget.TryTake(t0));
  budget.Reset();
  EXPECT_TRUE(budget.TryTake(t0));
  EXPECT_TRUE(budget.TryTake(t0));
  EXPECT_FALSE(budget.TryTake(t0 + seconds(9)));
}
