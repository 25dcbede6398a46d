#pragma once
// The self-update on a worker thread of its own, so that the login window
// keeps repainting, moving and loading its page while the version service
// answers and a build downloads. The window hears of it through a listener,
// called on the worker (it posts to itself), and cancels the job when it goes.
#include <memory>

#include "update/CUpdateModule.h"

namespace update {

class IUpdateListener {
 public:
  virtual ~IUpdateListener() = default;
  // A download has `received` of `total` bytes (total 0: not known yet).
  virtual void OnDownloadProgress(long long received, long long total) = 0;
  // The check, and the download if there was one, ended without a hand-over.
  virtual void OnUpdateFinished() = 0;
};

class UpdateJob {
 public:
  // Starts the check at once. A newer build that passes every check is
  // started and the process ends, on the worker thread.
  UpdateJob(std::shared_ptr<IUpdateListener> listener, std::unique_ptr<CUpdateModule> module);
  // Cancels: a job outlived by its window must not restart the launcher.
  ~UpdateJob();
  UpdateJob(const UpdateJob&) = delete;
  UpdateJob& operator=(const UpdateJob&) = delete;

  // Stops the check or download (within about a second) and removes the
  // partial download; safe from any thread, and more than once.
  void Cancel();

 private:
  // Shared with the worker, which may outlive this object for that second.
  std::shared_ptr<CUpdateModule> module_;
};

}  // namespace update
