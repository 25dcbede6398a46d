#pragma once
// Diagnostic lines for developers (the cache cleaner, the game view's click
// sink): g_debug in the log domain "mrln", shown with G_MESSAGES_DEBUG=mrln.
// Never the launcher log.
#include <string>

namespace platform {
void OutputDebugString(const std::string& line);
}
