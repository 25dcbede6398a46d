#include "browser/CMyHtmlView.h"

#include "core/DebugOutput.h"

namespace browser {

namespace {

// The click sink lives in a script world of its own: the page can neither see
// its message channel (and so cannot forge lines) nor remove its listener.
constexpr const char* kClickWorld = "mrln-click-sink";
constexpr const char* kClickChannel = "mrlnClick";
constexpr const char* kControlIdKey = "mrln-control-id";

// Injected into the top document only, at its start, so every document gets
// exactly one listener. Capture phase: a page that stops the click's
// propagation still has its links logged. Reports the href of the nearest
// enclosing element whose tag name is exactly "a" or "A" ("" when it has no
// href); a click outside any link reports nothing.
constexpr const char* kClickSinkScript = R"JS(
document.addEventListener('click', function (event) {
  var node = event.target;
  if (node && node.nodeType !== 1) node = node.parentElement;
  for (; node; node = node.parentElement) {
    if (node.tagName === 'a' || node.tagName === 'A') {
      var href = node.getAttribute('href');
      window.webkit.messageHandlers.mrlnClick.postMessage(typeof href === 'string' ? href : '');
      return;
    }
  }
}, true);
)JS";

}  // namespace

CMyHtmlView::~CMyHtmlView() = default;  // the view's teardown is GuardedWebView's

bool CMyHtmlView::Create(const char* windowName, const Rect& rect, GtkWidget* parent, int id) {
  if (view_.Tried() || !gdk_display_get_default() || !parent || !GTK_IS_FIXED(parent)) return false;

  GuardedWebView::Options options;
  options.configureContent = [this](WebKitUserContentManager* manager) { InstallClickSink(manager); };
  options.owner = this;
  // The parent window may go first; the view goes with it.
  options.letGoWhenDestroyed = true;
  options.askReload = [this] { return crashPrompt && crashPrompt(); };
  // The guards decide where pages may go, the windows they may open (the
  // game opens its payment and help pages that way, from a click), no
  // downloads.
  if (!view_.Make(options)) return false;
  GtkWidget* widget = view_.Widget();
  controlId = id;
  gtk_widget_set_name(widget, windowName ? windowName : "");
  g_object_set_data(G_OBJECT(widget), kControlIdKey, GINT_TO_POINTER(id));

  // Right presses and double clicks stop here, before the page sees them.
  g_signal_connect(widget, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(widget, "context-menu", G_CALLBACK(OnContextMenu), this);

  gtk_fixed_put(GTK_FIXED(parent), widget, rect.left, rect.top);
  PlaceChild(parent, widget, rect);
  return true;
}

void CMyHtmlView::InstallClickSink(WebKitUserContentManager* manager) {
  clickSink_ = std::make_unique<ScriptChannel>(manager, kClickChannel, kClickWorld, &CMyHtmlView::OnClick);
  clickSink_->AddScript(kClickSinkScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
}

void CMyHtmlView::OnClick(JSCValue* value) {
  if (!jsc_value_is_string(value)) return;
  platform::GCharPtr href(jsc_value_to_string(value));
  platform::OutputDebugString(std::string("单击事件:") + (href ? href.get() : ""));
}

gboolean CMyHtmlView::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer) {
  // Single, double and triple presses of the right button.
  return event->button == GDK_BUTTON_SECONDARY;
}

gboolean CMyHtmlView::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) {
  return TRUE;  // no menu, also from the keyboard's menu key
}

void CMyHtmlView::Navigate(const std::string& url) {
  if (WebKitWebView* view = view_.Get()) webkit_web_view_load_uri(view, url.c_str());
}

void CMyHtmlView::Refresh() {
  if (WebKitWebView* view = view_.Get()) webkit_web_view_reload(view);
}

void CMyHtmlView::SnapshotPng(std::function<void(std::string png)> done) {
  WebKitWebView* view = view_.Get();
  if (!view) {
    done({});
    return;
  }
  // The view is held by WebKit's task until the picture is there; only the
  // callback travels with it.
  auto pending = std::make_unique<std::function<void(std::string)>>(std::move(done));
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(std::string)>> callback(
            static_cast<std::function<void(std::string)>*>(data));
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        std::string png;
        if (surface) {
          const cairo_status_t status = cairo_surface_write_to_png_stream(
              surface,
              +[](void* out, const unsigned char* bytes, unsigned int length) {
                static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(bytes), length);
                return CAIRO_STATUS_SUCCESS;
              },
              &png);
          if (status != CAIRO_STATUS_SUCCESS) png.clear();
          cairo_surface_destroy(surface);
        }
        (*callback)(std::move(png));
      },
      pending.release());  // taken back by the callback
}

void CMyHtmlView::MoveWindow(const Rect& rect) {
  GtkWidget* widget = view_.Widget();
  if (!widget) return;
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent && GTK_IS_FIXED(parent)) PlaceChild(parent, widget, rect);
}

void CMyHtmlView::SetMuted(bool mute) {
  view_.SetMuted(mute);
}

bool CMyHtmlView::IsMuted() const {
  return view_.IsMuted();
}

void CMyHtmlView::SetFocus() {
  if (GtkWidget* widget = view_.Widget()) gtk_widget_grab_focus(widget);
}

int CMyHtmlView::ControlIdOf(GtkWidget* widget) {
  return widget ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kControlIdKey)) : 0;
}

}  // namespace browser
