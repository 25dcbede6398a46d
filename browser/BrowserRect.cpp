/*
 * Reads a host's client size from its allocation, then its size request, then its toplevel
 * window's size. It places views in a GtkFixed and hides any view given an empty rectangle.
 */
#include "browser/BrowserRect.h"

namespace browser {

Rect ClientRectOf(GtkWidget* host) {
  if (!host) return {};
  if (gtk_widget_get_realized(host)) {
    GtkAllocation a;
    gtk_widget_get_allocation(host, &a);
    return {0, 0, a.width, a.height};
  }
  int width = -1;
  int height = -1;
  gtk_widget_get_size_request(host, &width, &height);
  // An unset request stays -1, so a request is used only when both sides are set.
  if (width > 0 && height > 0) return {0, 0, width, height};
  GtkWidget* top = gtk_widget_get_toplevel(host);
  if (GTK_IS_WINDOW(top)) {
    gtk_window_get_size(GTK_WINDOW(top), &width, &height);
    return {0, 0, width, height};
  }
  return {};
}

void PlaceChild(GtkWidget* fixed, GtkWidget* child, const Rect& rect) {
  if (rect.IsEmpty()) {
    gtk_widget_hide(child);
    return;
  }
  gtk_fixed_move(GTK_FIXED(fixed), child, rect.left, rect.top);
  gtk_widget_set_size_request(child, rect.Width(), rect.Height());
  gtk_widget_show(child);
}

}  // namespace browser
