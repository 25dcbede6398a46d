#include "platform/UiThread.h"

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::atomic<std::thread::id> g_uiThread{};

gboolean RunQueued(gpointer data) {
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
  (*job)();
  return G_SOURCE_REMOVE;
}

}  // namespace

void MarkUiThread() {
  std::thread::id none{};
  g_uiThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool IsUiThread() {
  return g_uiThread.load() == std::this_thread::get_id();
}

void QueueOnUiThread(std::function<void()> job) {
  // An idle source on the global default context is only ever dispatched by
  // the thread running that context, unlike g_main_context_invoke, which may
  // run the job on the caller when nobody holds the context at that moment.
  // Sources of equal priority run in the order they were attached, so posts
  // keep their order.
  auto boxed = std::make_unique<std::function<void()>>(std::move(job));
  g_idle_add_full(G_PRIORITY_DEFAULT, RunQueued, boxed.release(), nullptr);
}

void RunOnUiThreadAndWait(const std::function<void()>& job) {
  if (IsUiThread()) {
    job();
    return;
  }
  struct Rendezvous {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };
  auto meeting = std::make_shared<Rendezvous>();
  QueueOnUiThread([meeting, &job] {
    job();
    std::lock_guard lock(meeting->mutex);
    meeting->finished = true;
    meeting->done.notify_all();
  });
  std::unique_lock lock(meeting->mutex);
  meeting->done.wait(lock, [&] { return meeting->finished; });
}

}  // namespace platform
