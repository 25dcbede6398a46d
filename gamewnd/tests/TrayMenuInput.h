#pragma once
// Choosing an item of the tray icon's menu as a player does: a right click on
// the icon in the panel, then a click on the item, both through the X server.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/TrayIcon.h"
#include "tests/support/MainLoop.h"
#include "tests/support/XInput.h"

namespace testing_support {

inline void ChooseTrayItem(platform::TrayIcon& tray, int index) {
  GdkRectangle icon;
  ASSERT_TRUE(tray.GetScreenRect(&icon));
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(icon.x + icon.width / 2),
                          std::to_string(icon.y + icon.height / 2), "click", "3"}));
  GtkMenu* menu = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    menu = tray.GetMenu();
    return menu && gtk_widget_get_mapped(GTK_WIDGET(menu));
  }));
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  GtkWidget* item = GTK_WIDGET(g_list_nth_data(items, index));
  g_list_free(items);
  ASSERT_TRUE(item) << "no item " << index;
  ASSERT_TRUE(
      PumpUntil([&] { return gtk_widget_get_window(item) && gtk_widget_get_allocated_height(item) > 1; }));
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(item), &x, &y);
  GtkAllocation a;
  gtk_widget_get_allocation(item, &a);
  // Menu items share their menu's window; the allocation is relative to it.
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(x + a.x + a.width / 2),
                          std::to_string(y + a.y + a.height / 2), "click", "1"}));
}

// The text of the item at `index` of the menu the icon showed last.
inline std::string TrayItemText(platform::TrayIcon& tray, int index) {
  GtkMenu* menu = tray.GetMenu();
  if (!menu) return {};
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  auto* item = static_cast<GtkMenuItem*>(g_list_nth_data(items, index));
  g_list_free(items);
  const char* label = item ? gtk_menu_item_get_label(item) : nullptr;
  return label ? label : "";
}

}  // namespace testing_support
