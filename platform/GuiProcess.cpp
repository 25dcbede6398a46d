#include "platform/GuiProcess.h"

#include <gtk/gtk.h>

namespace platform {

bool InitGuiProcess(int* argc, char*** argv) {
  g_setenv("GDK_BACKEND", "x11", TRUE);
  return gtk_init_check(argc, argv);
}

}  // namespace platform
