#pragma once
// No page saves a file through the launcher: every download a view starts
// (a link, a script, an attachment in a hidden frame) is cancelled before
// WebKit picks a file name, so nothing is written anywhere, and the player is
// told with the launcher's own message box. One box serves all refusals: while
// it is open, further refusals leave it as it is. The browser session owns
// one notice.
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "ui/CCustomMessageBox.h"

namespace browser {

class DownloadNotice {
 public:
  static constexpr const char* kCaption = "温馨提示";
  static constexpr const char* kText = "网页想要下载文件，已被阻止。";

  DownloadNotice() = default;
  // Stops refusing for the contexts it watched and closes the box.
  ~DownloadNotice();
  DownloadNotice(const DownloadNotice&) = delete;
  DownloadNotice& operator=(const DownloadNotice&) = delete;

  // Refuses the downloads of every view of `context`; once per context.
  void Install(WebKitWebContext* context);

  // The box, once a download was refused; null before.
  ui::CCustomMessageBox* Box() const { return box_.get(); }
  // How many downloads were refused so far.
  int Refusals() const { return refusals_; }

 private:
  static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
  void Tell(WebKitWebView* view);

  std::vector<WebKitWebContext*> contexts_;  // process-wide, never freed
  std::unique_ptr<ui::CCustomMessageBox> box_;
  int refusals_ = 0;
};

}  // namespace browser
