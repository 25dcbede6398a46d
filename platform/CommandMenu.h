#pragma once
// A small GTK menu whose items hand their command id to a window, as a menu
// resource's items arrive at their owner as WM_COMMAND.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace platform {

class Window;

struct PopupMenuItem {
  unsigned command;
  std::string text;
};

// A new, floating-free GtkMenu (the caller owns one reference) with one
// shown item per entry; activating an item sends WM_COMMAND with its command
// id in the low word to `window`. The window must outlive the menu.
GtkWidget* MakeCommandMenu(Window* window, const std::vector<PopupMenuItem>& items);

// Changes the text of the item with `command` in a menu made by
// MakeCommandMenu (a StatusNotifierItem's menu passes it on to the panel).
void SetCommandMenuItemText(GtkWidget* menu, unsigned command, const std::string& text);

// Destroys a menu made by MakeCommandMenu and drops the caller's reference;
// clears the pointer.
void DestroyCommandMenu(GtkWidget*& menu);

}  // namespace platform
