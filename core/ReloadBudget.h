#pragma once
// How often a page may be reloaded by itself after its web process died: a
// few times in a sliding window, so a page that keeps crashing does not reload
// for ever. Once the budget is spent the player is asked instead.
//
//   app::ReloadBudget budget;               // 3 in any 60 seconds
//   if (budget.TryTake(now)) Reload(); else AskThePlayer();
#include <chrono>
#include <cstddef>

#include "core/RateLimiter.h"

namespace app {

class ReloadBudget {
 public:
  using Clock = RateLimiter::Clock;

  explicit ReloadBudget(std::size_t count = 3, Clock::duration window = std::chrono::seconds(60))
      : limiter_(count, window) {}

  // Takes one reload at `now`: true while fewer than `count` were taken in
  // the `window` before it (a reload exactly `window` ago no longer counts).
  bool TryTake(Clock::time_point now) { return limiter_.Allow(now); }
  // Forgets every reload taken: the player chose to go on.
  void Reset() { limiter_.Reset(); }

 private:
  RateLimiter limiter_;
};

}  // namespace app
