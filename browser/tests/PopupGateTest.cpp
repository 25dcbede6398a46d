#include "browser/PopupGate.h"

#include <gtest/gtest.h>

namespace {

using namespace browser;
using namespace std::chrono_literals;

TEST(PopupGateTest, OneWindowPerRecentGestureAndFourAtMost) {
  const GestureClock::time_point t0{std::chrono::hours(1)};
  PopupGate gate;
  UserGesture gesture;
  EXPECT_FALSE(gate.MayOpen(gesture, t0));  // no click at all

  gesture.Note(t0);
  EXPECT_TRUE(gate.MayOpen(gesture, t0 + 999ms));
  EXPECT_FALSE(gate.MayOpen(gesture, t0 + 999ms));  // that click is used up
  gesture.Note(t0);
  EXPECT_TRUE(gate.MayOpen(gesture, t0 + 1s));  // one second still counts
  gesture.Note(t0);
  EXPECT_FALSE(gate.MayOpen(gesture, t0 + 1001ms));
  gesture.Note(t0 + 5s);
  EXPECT_FALSE(gate.MayOpen(gesture, t0));  // a gesture from after now is no gesture

  for (int i = 0; i < PopupGate::kMaxOpen; ++i) gate.Opened();
  gesture.Note(t0);
  EXPECT_FALSE(gate.MayOpen(gesture, t0));  // four are open
  gate.Closed();
  EXPECT_EQ(gate.OpenCount(), 3);
  EXPECT_TRUE(gate.MayOpen(gesture, t0 + 100ms));  // the click was kept for this
  for (int i = 0; i < 10; ++i) gate.Closed();
  EXPECT_EQ(gate.OpenCount(), 0);
}

}  // namespace
