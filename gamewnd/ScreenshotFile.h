#pragma once
// Where the screenshot hotkey puts its pictures and under which names:
// "Mirelune-YYYYMMDD-HHMMSS.png" (local time) in the player's pictures folder
// under "Mirelune/", never over an existing file.
#include <ctime>
#include <string>
#include <string_view>

namespace gamewnd {

// "Mirelune-20240131-235959.png" for n = 0, "Mirelune-20240131-235959-n.png"
// for n > 0.
std::string ScreenshotFileName(const std::tm& localTime, int n);

// The pictures folder + "/Mirelune".
std::string ScreenshotFolder();

// Writes `png` into a new file in `folder` (made when missing), named for
// `when` in local time; when that name is taken the next free suffix, so no
// file is ever replaced. The path written, or "" when nothing could be
// written (nothing is left behind then).
std::string SaveScreenshot(const std::string& folder, std::time_t when, std::string_view png);

}  // namespace gamewnd
