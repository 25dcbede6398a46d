/*
 * Holds every debug message of the "mrln" domain logged between this object's construction and
 * destruction. The list sits behind a mutex so workers can log while a test reads it, and Lines
 * hands out a copy.
 */
#pragma once
// Collects the debug-output lines (log domain "mrln") while it lives. Lines
// may come from worker threads.
#include <glib.h>

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class DebugLines {
 public:
  // Registers `this` as the handler's data, which is why copying is deleted: GLib would keep
  // calling the original.
  DebugLines() { handler_ = g_log_set_handler("mrln", G_LOG_LEVEL_DEBUG, &DebugLines::Collect, this); }
  ~DebugLines() { g_log_remove_handler("mrln", handler_); }
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  // Searches a copy taken under the lock, so logging can go on meanwhile.
  bool Has(const std::string& part) const {
    for (const auto& line : Lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  static void Collect(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    auto* me = static_cast<DebugLines*>(self);
    std::lock_guard lock(me->mutex_);
    me->lines_.emplace_back(message);
  }
  guint handler_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace testing_support
