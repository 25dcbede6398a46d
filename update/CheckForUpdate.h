#pragma once
// The self-update, run once per start when the login page has loaded for the
// first time: asks the version service whether a newer build exists and, if
// so, downloads it, verifies it and hands over to it (the process then ends).
#include <memory>

namespace update {

class CUpdateModule;

// The module for this launcher: string 113 in the cache folder, the data
// folder's installed copy.
std::unique_ptr<CUpdateModule> MakeUpdateModule();

// Log housekeeping, the request line, the check and the download with
// `module`. May not return: a verified newer build is started and this
// process ends.
void RunUpdateCheck(CUpdateModule& module);

}  // namespace update
