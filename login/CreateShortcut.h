#pragma once
// Desktop entries, the launcher's shortcuts: one .desktop file that starts a
// target with fixed arguments.
#include <string>

namespace login {

// Writes folder + "/" + name as a freedesktop desktop entry (mode 0755)
// that runs `target` with `arguments`. Name= is the file name without its
// extension. With `uninstallIcon` the icon is the target's folder +
// "/res/uninstall.ico"; otherwise the launcher's own icon in that "res"
// folder, when it is there. An existing file is replaced in one step.
// True when the file was written.
bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& folder,
                    const std::string& name, bool uninstallIcon);

// The same with the Icon= value given: a file path or an icon theme name;
// none when empty.
bool CreateShortcutWithIcon(const std::string& target, const std::string& arguments,
                            const std::string& folder, const std::string& name, const std::string& icon);

// The text of a desktop entry named `name` that runs `target` with
// `arguments`, with Icon= `icon` when that is not empty. Callers may append
// further keys.
std::string DesktopEntryText(const std::string& name, const std::string& target, const std::string& arguments,
                             const std::string& icon);

// A text as a desktop entry's string value: backslash, control characters
// and a leading blank escaped.
std::string EscapeValue(const std::string& text);

// The Exec= value that starts `target` with `arguments`: the target as one
// quoted argument (with the desktop-entry escapes for quotes, "$", "`", "\"
// and "%"), a blank and the arguments.
std::string ExecLine(const std::string& target, const std::string& arguments);

}  // namespace login
