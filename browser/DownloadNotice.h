#pragma once
// No page saves a file through the launcher: every download a view starts
// (a link, a script, an attachment in a hidden frame) is cancelled before
// WebKit picks a file name, so nothing is written anywhere, and the player is
// told with the launcher's own message box. One box serves all refusals: while
// it is open, further refusals leave it as it is.
#include <webkit2/webkit2.h>

#include "ui/CCustomMessageBox.h"

namespace browser {

class DownloadNotice {
 public:
  static constexpr const char* kCaption = "温馨提示";
  static constexpr const char* kText = "网页想要下载文件，已被阻止。";

  // Refuses the downloads of every view of `context`; once per context.
  static void Install(WebKitWebContext* context);

  // The box, once a download was refused; null before.
  static ui::CCustomMessageBox* Box();
  // How many downloads were refused so far.
  static int Refusals();

 private:
  static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer);
  static void Tell(WebKitWebView* view);
};

}  // namespace browser
