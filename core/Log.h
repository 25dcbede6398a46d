#pragma once
// The launcher log: data folder + "res/update.log", UTF-16LE without a BOM,
// CR LF line ends, opened and closed for every line.
#include <ctime>
#include <string>

#include "core/Text.h"

namespace app {

// Appends one timestamped line; 0 when written, -1 otherwise.
int WriteLog(const std::string& message);

// The log file's path (data folder + "res/update.log").
std::string LogFilePath();

// Formats one log line (without the line end) for the given local time;
// a null time prints as the failed conversion does (-1 and 0 fields).
std::string FormatLogLine(const std::tm* local, const std::string& message);

}  // namespace app
