#include "platform/GuiProcess.h"

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Dialog.h"

namespace platform {

namespace {

// Xlib calls this when the connection to the X server breaks; it must not
// return. GDK's own handler ends the process with exit code 1.
int OnDisplayLost(Display*) {
  static const char kLine[] = "mirelune-launcher: the display went away, ending\n";
  std::fflush(nullptr);
  (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(0);
}

gboolean OnEndSignal(gpointer) {
  Dialog::EndAllModalRuns();
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool InitGuiProcess(int* argc, char*** argv) {
  g_setenv("GDK_BACKEND", "x11", TRUE);
  if (!gtk_init_check(argc, argv)) return false;
  // Set after GDK opened the display, which installs its own handler.
  XSetIOErrorHandler(&OnDisplayLost);
  return true;
}

void EndModalRunsOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, &OnEndSignal, nullptr);
}

}  // namespace platform
