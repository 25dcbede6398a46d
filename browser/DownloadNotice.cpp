/*
 * Refuses downloads for every web context it is installed on. Install connects one
 * download-started handler per context. Each download is cancelled, logged to the debug output and
 * counted, then Tell shows the single message box above the window of the view that started it.
 * The destructor takes the handlers off again.
 */
#include "browser/DownloadNotice.h"

#include <algorithm>

#include "core/DebugOutput.h"

namespace browser {

DownloadNotice::~DownloadNotice() {
  // Only handlers carrying this object's data come off; the contexts themselves are left alone.
  for (WebKitWebContext* context : contexts_) g_signal_handlers_disconnect_by_data(context, this);
}

void DownloadNotice::Install(WebKitWebContext* context) {
  // Null contexts and contexts already watched are skipped, so no download is ever counted twice.
  if (!context || std::find(contexts_.begin(), contexts_.end(), context) != contexts_.end()) return;
  contexts_.push_back(context);
  g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), this);
}

void DownloadNotice::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  // Should WebKit ask for a file name before the cancel lands, it gets none.
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK(+[](WebKitDownload*, char*, gpointer) -> gboolean { return TRUE; }), nullptr);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  platform::OutputDebugString(std::string("Download refused: ") + (uri ? uri : ""));
  webkit_download_cancel(download);
  auto* me = static_cast<DownloadNotice*>(self);
  ++me->refusals_;
  me->Tell(webkit_download_get_web_view(download));
}

void DownloadNotice::Tell(WebKitWebView* view) {
  // The box is made on the first refusal; when Create fails it is dropped, and the next refusal
  // tries again.
  if (!box_) {
    box_ = std::make_unique<ui::CCustomMessageBox>();
    box_->SetCaptionAndText(kCaption, kText);
    if (!box_->Create()) {
      box_.reset();
      return;
    }
  }
  // An open box keeps its place, so refusals while it shows only raise the count.
  if (box_->IsWindowVisible()) return;
  // Above the window whose page asked, in its middle (the screen's without one).
  GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  GdkWindow* shown = top && GTK_IS_WINDOW(top) ? gtk_widget_get_window(top) : nullptr;
  gtk_window_set_transient_for(box_->GetGtkWindow(), shown ? GTK_WINDOW(top) : nullptr);
  if (shown) {
    GdkRectangle frame;
    // The frame extents include the window manager's decorations, so the box centres on the whole
    // visible window.
    gdk_window_get_frame_extents(shown, &frame);
    box_->SetWindowPos(frame.x + (frame.width - ui::CCustomMessageBox::kWidth) / 2,
                       frame.y + (frame.height - ui::CCustomMessageBox::kHeight) / 2);
  } else {
    box_->CenterWindow();
  }
  box_->ShowWindow(true);
  box_->Present();
}

}  // namespace browser
