#pragma once
// Starting the launcher with the desktop session: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart that runs the installed copy, kept in step with
// the setting "autostart" on every start and removed by the uninstall.
#include <string>

namespace login {

// $XDG_CONFIG_HOME/autostart/mirelune-launcher.desktop
std::string AutostartEntryPath();

// The entry's text: runs `installed` without arguments (normal mode), with
// `icon` when there is one.
std::string AutostartEntryText(const std::string& installed, const std::string& icon);

// With `wanted`, writes the entry for `installed` (with the icon `icon`, a
// path or an icon theme name, none when empty) unless it is there already
// with the same text; without, removes it. True when the entry is as asked.
bool SyncAutostartEntry(bool wanted, const std::string& installed, const std::string& icon);

// Removes the entry; true when it is gone (also when it never was there).
bool RemoveAutostartEntry();

}  // namespace login
