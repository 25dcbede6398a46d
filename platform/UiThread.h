#pragma once
// Which thread is the UI thread: the one that runs the default GLib main
// context and owns every window. Windows record it when they are made; workers
// ask it to decide whether a send is a direct call or a hand-over.
#include <functional>

namespace platform {

// Records the calling thread as the UI thread (first call wins).
void MarkUiThread();
bool IsUiThread();

// Runs `job` on the UI thread and waits for it: called from the UI thread it
// runs at once; from a worker it is queued to the default main context and the
// worker blocks until the UI thread has run it.
void RunOnUiThreadAndWait(const std::function<void()>& job);

// Queues `job` to the default main context; it runs on the UI thread later.
// Safe from any thread.
void QueueOnUiThread(std::function<void()> job);

}  // namespace platform
