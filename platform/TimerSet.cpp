#include "platform/TimerSet.h"

namespace platform {

void TimerSet::Set(unsigned id, unsigned intervalMs) {
  Kill(id);
  auto timer = std::make_unique<Timer>(Timer{this, id});
  timer->source = g_timeout_add(intervalMs, &TimerSet::Tick, timer.get());
  timers_.emplace(id, std::move(timer));
}

void TimerSet::Kill(unsigned id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  g_source_remove(it->second->source);
  timers_.erase(it);
}

void TimerSet::KillAll() {
  for (auto& [id, timer] : timers_) g_source_remove(timer->source);
  timers_.clear();
}

gboolean TimerSet::Tick(gpointer data) {
  auto* timer = static_cast<Timer*>(data);
  // The handler may kill this timer, set it again or destroy the whole
  // window; nothing of `timer` or its owner is touched after the call, and a
  // source removed meanwhile ignores the value returned here.
  TickHandler handler = timer->owner->onTick_;
  handler(timer->id);
  return G_SOURCE_CONTINUE;
}

}  // namespace platform
