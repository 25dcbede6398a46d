#pragma once
// The self-update, run once per start when the login page has loaded for the
// first time: asks the version service whether a newer build exists and, if
// so, downloads it and hands over to it (the process then ends).

namespace update {

// May not return: a downloaded newer build is started and this process ends.
void CheckForUpdate();

}  // namespace update
