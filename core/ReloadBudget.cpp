/*
 * Drops reload times a full window old, then takes one only while fewer than `count` remain.
 */
#include "core/ReloadBudget.h"

namespace app {

bool ReloadBudget::TryTake(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= window_) taken_.pop_front();
  if (taken_.size() >= count_) return false;
  taken_.push_back(now);
  return true;
}

}  // namespace app
