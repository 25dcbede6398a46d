#pragma once
// The user's desktop and applications-menu folders.
#include <string>

namespace platform {

// The desktop folder: $XDG_DESKTOP_DIR when set (as xdg-user-dir honours it),
// else the desktop of user-dirs.dirs, else $HOME/Desktop. No trailing "/".
// The folder may not exist; it is never created here.
std::string DesktopFolder();

// The pictures folder: $XDG_PICTURES_DIR when set, else the pictures folder
// of user-dirs.dirs, else $HOME/Pictures. No trailing "/". The folder may not
// exist.
std::string PicturesFolder();

// The freedesktop applications folder: $XDG_DATA_HOME/applications (default
// ~/.local/share/applications), the counterpart of the start menu's programs
// folder. No trailing "/".
std::string ProgramsFolder();

}  // namespace platform
