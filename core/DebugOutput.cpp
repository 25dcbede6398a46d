/*
 * Sends a line to GLib's debug log; the "%s" format keeps any percent signs in the line literal.
 */
#include "core/DebugOutput.h"

#include <glib.h>

namespace platform {
void OutputDebugString(const std::string& line) {
  g_log("mrln", G_LOG_LEVEL_DEBUG, "%s", line.c_str());
}
}  // namespace platform
