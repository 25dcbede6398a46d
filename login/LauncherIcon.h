#pragma once
// The launcher's own icon (resource "icon" 273), written into the "res"
// folder so that desktop entries can name it in Icon=.
#include <string>

namespace login {

// The icon's name in the icon theme, where the package installs it.
inline constexpr const char* kLauncherIconName = "mirelune-launcher";

// Writes the icon into resFolder unless an identical copy is there already.
// Does nothing when the resource is missing.
void WriteLauncherIcon(const std::string& resFolder);

// The path of the written icon, or an empty text when there is none.
std::string LauncherIconPath(const std::string& resFolder);

}  // namespace login
