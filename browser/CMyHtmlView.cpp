#include "browser/CMyHtmlView.h"

#include "browser/SiteGuard.h"
#include "core/DebugOutput.h"
#include "platform/WebContext.h"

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

CMyHtmlView::~CMyHtmlView() {
  if (content) g_signal_handlers_disconnect_by_data(content.get(), this);
  if (!view) return;
  crashRecovery.reset();
  g_signal_handlers_disconnect_by_data(view.get(), this);
  gtk_widget_destroy(GTK_WIDGET(view.get()));
}

bool CMyHtmlView::Create(const char* windowName, const Rect& rect, GtkWidget* parent, int id) {
  if (view || !gdk_display_get_default() || !parent || !GTK_IS_FIXED(parent)) return false;

  content.reset(webkit_user_content_manager_new());
  InstallClickSink(content.get());

  platform::GObjectPtr<WebKitSettings> settings(platform::NewWebSettings());

  GtkWidget* widget = platform::NewWebView(content.get(), settings.get());
  view.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(widget)));
  controlId = id;
  // Where pages may go, the windows they may open (the game opens its payment
  // and help pages that way, from a click), no downloads.
  SiteGuard::Watch(view.get());
  gtk_widget_set_name(widget, windowName ? windowName : "");
  if (muted) webkit_web_view_set_is_muted(view.get(), TRUE);
  g_object_set_data(G_OBJECT(widget), kControlIdKey, GINT_TO_POINTER(id));

  // Right presses and double clicks stop here, before the page sees them.
  g_signal_connect(widget, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(widget, "context-menu", G_CALLBACK(OnContextMenu), this);
  g_signal_connect(widget, "destroy", G_CALLBACK(OnDestroy), this);
  crashRecovery =
      std::make_unique<CrashRecovery>(view.get(), [this] { return crashPrompt && crashPrompt(); });

  gtk_fixed_put(GTK_FIXED(parent), widget, rect.left, rect.top);
  PlaceChild(parent, widget, rect);
  return true;
}

void CMyHtmlView::InstallClickSink(WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kClickChannel, kClickWorld);
  g_signal_connect(manager, "script-message-received::mrlnClick", G_CALLBACK(OnClickMessage), this);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kClickSinkScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      kClickWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

void CMyHtmlView::OnClickMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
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

void CMyHtmlView::OnDestroy(GtkWidget*, gpointer self) {
  auto* me = static_cast<CMyHtmlView*>(self);
  me->crashRecovery.reset();
  g_signal_handlers_disconnect_by_data(me->view.get(), me);
  me->view.reset();
}

void CMyHtmlView::Navigate(const std::string& url) {
  if (view) webkit_web_view_load_uri(view.get(), url.c_str());
}

void CMyHtmlView::Refresh() {
  if (view) webkit_web_view_reload(view.get());
}

void CMyHtmlView::SnapshotPng(std::function<void(std::string png)> done) {
  if (!view) {
    done({});
    return;
  }
  // The view is held by WebKit's task until the picture is there; only the
  // callback travels with it.
  auto pending = std::make_unique<std::function<void(std::string)>>(std::move(done));
  webkit_web_view_get_snapshot(
      view.get(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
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
  if (!view) return;
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(view.get()));
  if (parent && GTK_IS_FIXED(parent)) PlaceChild(parent, GTK_WIDGET(view.get()), rect);
}

void CMyHtmlView::SetMuted(bool mute) {
  muted = mute;
  if (view) webkit_web_view_set_is_muted(view.get(), mute);
}

bool CMyHtmlView::IsMuted() const {
  return view ? webkit_web_view_get_is_muted(view.get()) : muted;
}

void CMyHtmlView::SetFocus() {
  if (view) gtk_widget_grab_focus(GTK_WIDGET(view.get()));
}

int CMyHtmlView::ControlIdOf(GtkWidget* widget) {
  return widget ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kControlIdKey)) : 0;
}

}  // namespace browser
