/*
 * Builds popup menus whose items carry their command id as object data under kCommandKey;
 * OnActivate reads that id back and sends WM_COMMAND to the window, and SetCommandMenuItemText
 * finds items by the same tag. MakeCommandMenu sinks the menu's floating reference, so
 * DestroyCommandMenu must drop that reference after destroying the menu.
 */
#include "platform/CommandMenu.h"

#include "platform/Window.h"
#include "platform/WindowMessages.h"

namespace platform {
namespace {

constexpr const char* kCommandKey = "mrln-command";

void OnActivate(GtkMenuItem* item, gpointer window) {
  // The id was stored with GUINT_TO_POINTER; it goes into the low word of wParam with a zero high
  // word.
  const auto command = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey));
  static_cast<Window*>(window)->SendMessage(WM_COMMAND, MakeWParam(command, 0), 0);
}

}  // namespace

GtkWidget* MakeCommandMenu(Window* window, const std::vector<PopupMenuItem>& items) {
  GtkWidget* menu = gtk_menu_new();
  g_object_ref_sink(menu);
  for (const auto& item : items) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
    g_object_set_data(G_OBJECT(entry), kCommandKey, GUINT_TO_POINTER(item.command));
    // With no window the items still show but activating them does nothing.
    if (window) g_signal_connect(entry, "activate", G_CALLBACK(OnActivate), window);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  return menu;
}

void SetCommandMenuItemText(GtkWidget* menu, unsigned command, const std::string& text) {
  if (!menu) return;
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* it = items; it; it = it->next) {
    if (GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(it->data), kCommandKey)) == command)
      gtk_menu_item_set_label(GTK_MENU_ITEM(it->data), text.c_str());
  }
  g_list_free(items);
}

void DestroyCommandMenu(GtkWidget*& menu) {
  if (!menu) return;
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  menu = nullptr;
}

}  // namespace platform
