#include "platform/StatusNotifierIcon.h"

#include <libayatana-appindicator/app-indicator.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

#include "core/FileOps.h"
#include "core/GLibPtr.h"
#include "core/Log.h"
#include "core/SessionBus.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "platform/WindowRef.h"

namespace platform {
namespace {

// The item's id; the library derives the object path from it (every
// character that is not a letter or digit becomes "_").
constexpr const char* kItemId = "mirelune-launcher";
constexpr const char* kItemPath = "/org/ayatana/NotificationItem/mirelune_launcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kIconName = "mirelune-launcher";
constexpr const char* kOwnerKey = "mrln-status-notifier-owner";

// The icon as a file under the user's cache folder: a watcher's host finds
// an icon only by name, in the theme or in the item's icon theme path. The
// folder is named "icons", which some hosts need to treat it as one.
std::string WriteIconFile(GdkPixbuf* icon) {
  const std::string folder = std::string(g_get_user_cache_dir()) + "/Vex/mrln/icons";
  if (!icon || g_mkdir_with_parents(folder.c_str(), 0700) != 0) return {};
  gchar* data = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(icon, &data, &size, "png", nullptr, nullptr)) return {};
  const GCharPtr owned(data);
  const std::string path = folder + "/" + kIconName + ".png";
  if (WriteFileAtomic(path, std::string(data, size), 0644) != 0) return {};
  return folder;
}

}  // namespace

// What the bus filter needs to answer Activate: read on the bus's worker
// thread, so nothing in it changes but the `live` flag.
struct StatusNotifierIcon::ActivateRoute {
  WindowRef window;
  unsigned callbackMessage = 0;
  std::atomic<bool> live{true};
};

StatusNotifierIcon::~StatusNotifierIcon() {
  Remove();
}

bool StatusNotifierIcon::SessionBusAvailable() {
  return SessionBusRunning();
}

const char* StatusNotifierIcon::ObjectPath() {
  return kItemPath;
}

GType StatusNotifierIcon::IndicatorType() {
  static const GType type = g_type_register_static_simple(
      APP_INDICATOR_TYPE, "MrlnStatusNotifierIndicator", sizeof(AppIndicatorClass),
      [](gpointer klass, gpointer) {
        auto* indicatorClass = static_cast<AppIndicatorClass*>(klass);
        indicatorClass->fallback = &StatusNotifierIcon::OnFallback;
        indicatorClass->unfallback = nullptr;
      },
      sizeof(AppIndicator), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

GtkStatusIcon* StatusNotifierIcon::OnFallback(AppIndicator* indicator) {
  // No watcher took the item (none there, it refused, or it went away).
  if (auto* self = static_cast<StatusNotifierIcon*>(g_object_get_data(G_OBJECT(indicator), kOwnerKey)))
    self->SetShown(false);
  return nullptr;
}

void StatusNotifierIcon::OnConnectionChanged(AppIndicator*, gboolean connected, gpointer self) {
  static_cast<StatusNotifierIcon*>(self)->SetShown(connected);
}

void StatusNotifierIcon::SetShown(bool shown) {
  shown_ = shown;
  if (shownChanged_) shownChanged_(shown);
}

// The library's item has no Activate method, so a panel's left click would
// get "unknown method" and show the menu instead. The filter answers
// Activate on the item's path itself and hands it to the window; every other
// message goes on to the library. It runs on GDBus's worker thread.
GDBusMessage* StatusNotifierIcon::ActivateFilter(GDBusConnection* connection, GDBusMessage* message,
                                                 gboolean incoming, gpointer holder) {
  if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
      g_strcmp0(g_dbus_message_get_member(message), "Activate") != 0 ||
      g_strcmp0(g_dbus_message_get_path(message), kItemPath) != 0)
    return message;
  const char* iface = g_dbus_message_get_interface(message);
  if (iface && g_strcmp0(iface, kItemInterface) != 0) return message;
  const ActivateRoute& route = **static_cast<std::shared_ptr<ActivateRoute>*>(holder);
  if (!route.live) return message;

  if (!(g_dbus_message_get_flags(message) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED)) {
    GObjectPtr<GDBusMessage> reply(g_dbus_message_new_method_reply(message));
    g_dbus_connection_send_message(connection, reply.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
  }
  // Queued to the UI thread; dropped if the window is gone by then.
  route.window.PostMessage(route.callbackMessage, 0, WM_LBUTTONDOWN);
  g_object_unref(message);
  return nullptr;
}

bool StatusNotifierIcon::Add(Window* window, unsigned callbackMessage, GdkPixbuf* icon,
                             const std::string& tip, const std::vector<PopupMenuItem>& menu,
                             ShownChanged shownChanged) {
  if (indicator_ || !SessionBusAvailable()) return false;
  // The library's own connection is this shared one too.
  GErrorPtr error;
  GError* raw = nullptr;
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  error.reset(raw);
  if (!connection_) {
    app::WriteLog(std::string("Tray icon: no session bus connection: ") +
                  (error ? error->message : "unknown error"));
    return false;
  }

  route_ = std::make_shared<ActivateRoute>();
  route_->window = window ? window->Ref() : WindowRef();
  route_->callbackMessage = callbackMessage;
  // The filter may still run once after its removal; its own reference
  // keeps the route alive until GDBus lets go of it.
  using Holder = std::shared_ptr<ActivateRoute>;
  auto holder = std::make_unique<Holder>(route_);
  filterId_ =
      g_dbus_connection_add_filter(connection_, &StatusNotifierIcon::ActivateFilter, holder.release(),
                                   [](gpointer p) { std::unique_ptr<Holder>(static_cast<Holder*>(p)); });

  shownChanged_ = std::move(shownChanged);
  const std::string themePath = WriteIconFile(icon);
  indicator_ = APP_INDICATOR(g_object_new(IndicatorType(), "id", kItemId, "category", "ApplicationStatus",
                                          "icon-name", kIconName, "icon-theme-path",
                                          themePath.empty() ? nullptr : themePath.c_str(), nullptr));
  g_object_set_data(G_OBJECT(indicator_), kOwnerKey, this);
  g_signal_connect(indicator_, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED, G_CALLBACK(OnConnectionChanged),
                   this);
  app_indicator_set_title(indicator_, tip.c_str());
  menu_ = MakeCommandMenu(window, menu);
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return true;
}

void StatusNotifierIcon::Remove() {
  if (route_) route_->live = false;
  route_.reset();
  if (filterId_) {
    g_dbus_connection_remove_filter(connection_, filterId_);
    filterId_ = 0;
  }
  if (indicator_) {
    // The library may keep the object a little longer for calls under way;
    // nothing of it reaches this owner any more.
    g_object_set_data(G_OBJECT(indicator_), kOwnerKey, nullptr);
    g_signal_handlers_disconnect_by_data(indicator_, this);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
    indicator_ = nullptr;
  }
  DestroyCommandMenu(menu_);
  if (connection_) {
    g_object_unref(connection_);
    connection_ = nullptr;
  }
  shownChanged_ = nullptr;
  shown_ = false;
}

}  // namespace platform
