#include "browser/DownloadNotice.h"

#include <memory>
#include <set>

#include "core/DebugOutput.h"

namespace browser {

namespace {

int refusals = 0;

std::unique_ptr<ui::CCustomMessageBox>& TheBox() {
  static std::unique_ptr<ui::CCustomMessageBox> box;
  return box;
}

}  // namespace

void DownloadNotice::Install(WebKitWebContext* context) {
  static std::set<WebKitWebContext*> installed;
  if (!context || !installed.insert(context).second) return;
  g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

ui::CCustomMessageBox* DownloadNotice::Box() {
  return TheBox().get();
}

int DownloadNotice::Refusals() {
  return refusals;
}

void DownloadNotice::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Should WebKit ask for a file name before the cancel lands, it gets none.
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK(+[](WebKitDownload*, char*, gpointer) -> gboolean { return TRUE; }), nullptr);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  platform::OutputDebugString(std::string("Download refused: ") + (uri ? uri : ""));
  webkit_download_cancel(download);
  ++refusals;
  Tell(webkit_download_get_web_view(download));
}

void DownloadNotice::Tell(WebKitWebView* view) {
  auto& box = TheBox();
  if (!box) {
    box = std::make_unique<ui::CCustomMessageBox>();
    box->SetCaptionAndText(kCaption, kText);
    if (!box->Create()) {
      box.reset();
      return;
    }
  }
  if (box->IsWindowVisible()) return;
  // Above the window whose page asked, in its middle (the screen's without one).
  GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  GdkWindow* shown = top && GTK_IS_WINDOW(top) ? gtk_widget_get_window(top) : nullptr;
  gtk_window_set_transient_for(box->GetGtkWindow(), shown ? GTK_WINDOW(top) : nullptr);
  if (shown) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    box->SetWindowPos(frame.x + (frame.width - ui::CCustomMessageBox::kWidth) / 2,
                      frame.y + (frame.height - ui::CCustomMessageBox::kHeight) / 2);
  } else {
    box->CenterWindow();
  }
  box->ShowWindow(true);
  box->Present();
}

}  // namespace browser
