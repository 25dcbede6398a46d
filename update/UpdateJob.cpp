#include "update/UpdateJob.h"

#include <thread>

#include "update/CheckForUpdate.h"

namespace update {

UpdateJob::UpdateJob(std::shared_ptr<IUpdateListener> listener, std::unique_ptr<CUpdateModule> module)
    : module_(std::move(module)) {
  module_->SetProgressListener(
      [listener](long long received, long long total) { listener->OnDownloadProgress(received, total); });
  // Detached: nothing waits for it. It holds the module and the listener, so
  // both live until it ends, whatever happens to the window.
  std::thread([module = module_, listener] {
    RunUpdateCheck(*module);
    listener->OnUpdateFinished();
  }).detach();
}

UpdateJob::~UpdateJob() {
  Cancel();
}

void UpdateJob::Cancel() {
  module_->Cancel();
}

}  // namespace update
