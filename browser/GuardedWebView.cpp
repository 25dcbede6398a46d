#include "browser/GuardedWebView.h"

#include "browser/BrowserSession.h"
#include "browser/SiteGuard.h"

namespace browser {

namespace {

// Hides the page's own scroll bars; the page still scrolls by wheel and keys.
constexpr const char* kNoScrollBarsCss =
    "::-webkit-scrollbar { display: none !important; width: 0 !important; height: 0 !important; }";

}  // namespace

GuardedWebView::~GuardedWebView() {
  if (!view_) return;
  GtkWidget* widget = GTK_WIDGET(view_.get());
  Release();
  // The view must not outlive the owner it reports to; taking it out of the
  // host also stops its page. Our reference goes after the widget.
  gtk_widget_destroy(widget);
}

void GuardedWebView::Release() {
  crashRecovery_.reset();
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  if (owner_) g_signal_handlers_disconnect_by_data(view_.get(), owner_);
}

bool GuardedWebView::Make(const Options& options) {
  if (tried_) return false;
  tried_ = true;
  // No display, no widgets: the owner stays without a view.
  if (!gdk_display_get_default()) return false;

  platform::GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  if (!options.scrollBars) {
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kNoScrollBarsCss, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content.get(), sheet);
    webkit_user_style_sheet_unref(sheet);
  }
  if (options.configureContent) options.configureContent(content.get());

  // Our own reference: a host's layout takes another when the view is put
  // in, and the view must stay valid for this object even if the host goes.
  view_.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(session_.NewView(content.get()))));
  owner_ = options.owner;
  if (muted_) webkit_web_view_set_is_muted(view_.get(), TRUE);
  if (options.connectFirst) options.connectFirst(view_.get());
  // Where pages may go, the windows they may open, no downloads.
  SiteGuard::Watch(view_.get(), session_);
  if (options.letGoWhenDestroyed) g_signal_connect(view_.get(), "destroy", G_CALLBACK(OnDestroy), this);
  crashRecovery_ = std::make_unique<CrashRecovery>(view_.get(), session_.Crashes(), options.askReload);
  return true;
}

void GuardedWebView::OnDestroy(GtkWidget*, gpointer self) {
  auto* me = static_cast<GuardedWebView*>(self);
  me->Release();
  me->view_.reset();
}

void GuardedWebView::SetMuted(bool muted) {
  muted_ = muted;
  if (view_) webkit_web_view_set_is_muted(view_.get(), muted);
}

bool GuardedWebView::IsMuted() const {
  return view_ ? webkit_web_view_get_is_muted(view_.get()) : muted_;
}

}  // namespace browser
