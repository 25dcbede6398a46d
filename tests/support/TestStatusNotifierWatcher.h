#pragma once
// A StatusNotifierWatcher for tests, on its own connection to the session
// bus (so that calls between it and the process's items really cross the
// bus): it owns org.kde.StatusNotifierWatcher, records every item that
// registers, and answers the properties a host reads. CallAndWait talks to an
// item from the test while the main loop keeps running, so the item's
// handlers on the same thread can answer.
#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/MainLoop.h"

namespace testing_support {

struct VariantUnref {
  void operator()(GVariant* v) const {
    if (v) g_variant_unref(v);
  }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

class TestStatusNotifierWatcher {
 public:
  struct Item {
    std::string busName;  // the registering connection's unique name
    std::string path;     // the item's object path
  };

  TestStatusNotifierWatcher() {
    g_autofree gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) return;
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_) return;
    node_ = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{
        &TestStatusNotifierWatcher::OnCall, &TestStatusNotifierWatcher::OnGet, nullptr, {}};
    registration_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher",
                                                      node_->interfaces[0], &vtable, this, nullptr, nullptr);
  }
  ~TestStatusNotifierWatcher() {
    Vanish();
    if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
    if (node_) g_dbus_node_info_unref(node_);
    if (connection_) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
  }
  TestStatusNotifierWatcher(const TestStatusNotifierWatcher&) = delete;
  TestStatusNotifierWatcher& operator=(const TestStatusNotifierWatcher&) = delete;

  // Takes the watcher's well-known name; true once the bus gave it.
  bool Appear() {
    if (!connection_ || owner_) return owned_;
    owner_ = g_bus_own_name_on_connection(
        connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          static_cast<TestStatusNotifierWatcher*>(self)->owned_ = true;
        },
        nullptr, this, nullptr);
    return PumpUntil([&] { return owned_; }, 5000);
  }
  // Gives the name up, as a panel that ends does.
  void Vanish() {
    if (owner_) g_bus_unown_name(owner_);
    owner_ = 0;
    owned_ = false;
    items.clear();
  }

  GDBusConnection* Connection() const { return connection_; }

  // Calls `method` on another connection's object and runs the main loop
  // until the answer comes; null (and the error in *error) on failure.
  VariantPtr CallAndWait(const std::string& busName, const std::string& path, const char* iface,
                         const char* method, GVariant* parameters, std::string* error = nullptr) {
    struct Wait {
      bool done = false;
      GVariant* result = nullptr;
      std::string error;
    } wait;
    g_dbus_connection_call(
        connection_, busName.c_str(), path.c_str(), iface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
          auto* w = static_cast<Wait*>(data);
          GError* e = nullptr;
          w->result = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, &e);
          if (e) {
            w->error = e->message;
            g_error_free(e);
          }
          w->done = true;
        },
        &wait);
    PumpUntil([&] { return wait.done; }, 10000);
    if (error) *error = wait.error;
    return VariantPtr(wait.result);
  }

  // A property of an item, through org.freedesktop.DBus.Properties.
  VariantPtr ItemProperty(const Item& item, const char* name) {
    VariantPtr answer = CallAndWait(item.busName, item.path, "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!answer) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(answer.get(), "(v)", &value);
    return VariantPtr(value);
  }
  std::string ItemText(const Item& item, const char* name) {
    VariantPtr v = ItemProperty(item, name);
    if (!v) return "<none>";
    if (g_variant_is_of_type(v.get(), G_VARIANT_TYPE_STRING) ||
        g_variant_is_of_type(v.get(), G_VARIANT_TYPE_OBJECT_PATH))
      return g_variant_get_string(v.get(), nullptr);
    return "<" + std::string(g_variant_get_type_string(v.get())) + ">";
  }

  std::vector<Item> items;  // registered, in order

 private:
  static void OnCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer data) {
    auto* self = static_cast<TestStatusNotifierWatcher*>(data);
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
      const gchar* service = nullptr;
      g_variant_get(parameters, "(&s)", &service);
      // An item names either its object path (on the caller's connection)
      // or a bus name (with the standard path).
      Item item = service[0] == '/' ? Item{sender, service} : Item{service, "/StatusNotifierItem"};
      self->items.push_back(item);
      g_dbus_connection_emit_signal(connection, nullptr, "/StatusNotifierWatcher",
                                    "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered",
                                    g_variant_new("(s)", (item.busName + item.path).c_str()), nullptr);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
  static GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                         GError** error, gpointer data) {
    auto* self = static_cast<TestStatusNotifierWatcher*>(data);
    if (g_strcmp0(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    if (g_strcmp0(property, "RegisteredStatusNotifierItems") == 0) {
      GVariantBuilder b;
      g_variant_builder_init(&b, G_VARIANT_TYPE("as"));
      for (const auto& item : self->items) g_variant_builder_add(&b, "s", (item.busName + item.path).c_str());
      return g_variant_builder_end(&b);
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
  }

  static constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  unsigned registration_ = 0;
  unsigned owner_ = 0;
  bool owned_ = false;
};

// The dbusmenu layout of a menu object: each top-level item's id and label.
struct MenuEntry {
  int id;
  std::string label;
};
inline std::vector<MenuEntry> MenuEntries(GVariant* layoutAnswer) {
  std::vector<MenuEntry> out;
  if (!layoutAnswer) return out;
  // (u (ia{sv}av)): revision, then the root with its children as variants.
  VariantPtr root(g_variant_get_child_value(layoutAnswer, 1));
  VariantPtr children(g_variant_get_child_value(root.get(), 2));
  for (gsize i = 0; i < g_variant_n_children(children.get()); ++i) {
    VariantPtr boxed(g_variant_get_child_value(children.get(), i));
    VariantPtr child(g_variant_get_variant(boxed.get()));
    gint32 id = 0;
    g_variant_get_child(child.get(), 0, "i", &id);
    VariantPtr props(g_variant_get_child_value(child.get(), 1));
    const gchar* label = nullptr;
    if (!g_variant_lookup(props.get(), "label", "&s", &label)) label = "";
    out.push_back({id, label});
  }
  return out;
}

}  // namespace testing_support
