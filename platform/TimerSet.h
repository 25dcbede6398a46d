#pragma once
// A window's timers: one GLib timeout per id on the default main context.
// Setting an id again replaces its timer; every timer ends with the set.
#include <glib.h>

#include <functional>
#include <memory>
#include <unordered_map>

namespace platform {

class TimerSet {
 public:
  using TickHandler = std::function<void(unsigned id)>;

  explicit TimerSet(TickHandler onTick) : onTick_(std::move(onTick)) {}
  ~TimerSet() { KillAll(); }
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;

  void Set(unsigned id, unsigned intervalMs);
  // Killing an id that has no timer does nothing.
  void Kill(unsigned id);
  void KillAll();
  bool Has(unsigned id) const { return timers_.contains(id); }

 private:
  struct Timer {
    TimerSet* owner;
    unsigned id;
    guint source = 0;
  };
  static gboolean Tick(gpointer data);

  TickHandler onTick_;
  std::unordered_map<unsigned, std::unique_ptr<Timer>> timers_;
};

}  // namespace platform
