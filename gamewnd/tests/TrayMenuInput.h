#pragma once
// Choosing an item of the tray icon's menu as a player does: a right click on
// the icon in the panel, then a click on the item, both through the X server.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/TrayIcon.h"
#include "tests/support/MainLoop.h"
#include "tests/support/XInput.h"
#include "tests/support/XWindowState.h"

namespace testing_support {

inline void ChooseTrayItem(platform::TrayIcon& tray, int index) {
  // Embedded first, then placed and sized by the panel: till then the icon
  // is a 1 x 1 spot no click finds.
  GdkRectangle icon{};
  ASSERT_TRUE(PumpUntil([&] { return tray.GetScreenRect(&icon) && icon.width > 1 && icon.height > 1; }))
      << "the panel did not place the icon";
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(icon.x + icon.width / 2),
                          std::to_string(icon.y + icon.height / 2), "click", "3"}));
  GtkMenu* menu = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    menu = tray.GetMenu();
    return menu && gtk_widget_get_mapped(GTK_WIDGET(menu)) && ServerShows(GTK_WIDGET(menu));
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
  const int cx = x + a.x + a.width / 2, cy = y + a.y + a.height / 2;
  // A hand's way onto the item, in two steps: a menu that has just appeared
  // may let the first motion over it go by without selecting anything.
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(cx - 6), std::to_string(cy)}));
  ASSERT_TRUE(RunXdotool({"mousemove", std::to_string(cx), std::to_string(cy)}));
  // The menu activates the item the pointer has selected.
  ASSERT_TRUE(PumpUntil([&] { return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)) == item; }))
      << "the pointer did not select item " << index;
  ASSERT_TRUE(RunXdotool({"click", "1"}));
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
