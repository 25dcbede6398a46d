/*
 * Drops stored times that are a full window old, then lets one through only while fewer than
 * `count` remain.
 */
#include "core/RateLimiter.h"

namespace app {

bool RateLimiter::Allow(Clock::time_point now) {
  while (!passed_.empty() && now - passed_.front() >= window_) passed_.pop_front();
  if (passed_.size() >= count_) return false;
  passed_.push_back(now);
  return true;
}

}  // namespace app
