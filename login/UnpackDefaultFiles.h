#pragma once
// The default files (settings file and uninstall icon) that the launcher
// carries in its resources, unpacked into the data folder's "res" folder.
#include <string>

namespace login {

// Unpacks the embedded archive into basePath + "/res" unless the settings file
// there already carries the marker "Setting"/"start" = 1001. An existing
// "systemset.ini" is kept as it is (the player's edits survive); the other
// files are rewritten. A leftover "data.zip" is removed, and the marker is
// written whatever happened before, so a failure is not retried forever.
// `basePath` is the data folder without its trailing "/".
void UnpackDefaultFiles(const std::string& basePath);

inline constexpr int kUnpackedMarker = 1001;

}  // namespace login
