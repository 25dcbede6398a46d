#pragma once
// Lets at most `count` events through in any window of `window` length and
// drops the rest. Dropped events do not count, so a flood that keeps going
// still lets `count` through each window.
//
//   app::RateLimiter calls(20, std::chrono::seconds(1));
//   if (!calls.Allow(std::chrono::steady_clock::now())) return;  // too many
#include <chrono>
#include <cstddef>
#include <deque>

namespace app {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(std::size_t count, Clock::duration window) : count_(count), window_(window) {}

  // True when the event at `now` is let through (and counted).
  bool Allow(Clock::time_point now);
  // Forgets every event let through.
  void Reset() { passed_.clear(); }

 private:
  std::size_t count_;
  Clock::duration window_;
  std::deque<Clock::time_point> passed_;  // the events let through in the current window
};

}  // namespace app
