#pragma once
// Rectangles of the browser views, in the client coordinates of the window
// that hosts them (the window's GtkFixed client layout), and the two layout
// steps every view needs: reading a host's client size and placing a view.
#include <gtk/gtk.h>

#include "platform/Rect.h"

namespace browser {

// The window code's rectangle; IsEmpty(): no width or no height.
using Rect = platform::Rect;

// (0, 0, width, height) of the host's client layout: its allocation once it
// has one, before that its requested size, else its window's size. All zero
// for no host.
Rect ClientRectOf(GtkWidget* host);

// Moves and sizes `child` of the GtkFixed `fixed` to `rect` and shows it; an
// empty rectangle hides it instead (a 0 x 0 widget is not something GTK can
// draw, and hidden is what the caller means).
void PlaceChild(GtkWidget* fixed, GtkWidget* child, const Rect& rect);

}  // namespace browser
