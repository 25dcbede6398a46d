#pragma once
// Shared file services: executable version texts, the packaged-copy test and
// the empty-folder test. The launcher's folders are in core/InstallLayout.h.
#include <string>

namespace app {

// The version text of an executable: the text of its "Vex" version notes
// (ELF note type 1), joined in file order; "None VerSion Supprot" for an
// existing file without such a note; empty for a missing file.
std::string GetFileVersionText(const std::string& path);
inline constexpr const char* kNoVersionText = "None VerSion Supprot";

// The version text of the running program, read from its notes in memory
// (so also where /proc is not mounted); "None VerSion Supprot" without one.
std::string RunningVersionText();

// True when `executable` was installed from the launcher's package (or from
// an install of the build's files under any prefix): it sits in a folder
// named "bin" whose parent holds the package's AppStream file,
// "share/metainfo/" + MRLN_APP_ID + ".metainfo.xml". Such a copy belongs to
// the package manager: the first-run setup makes no per-user copy of it and
// the self-update leaves it alone.
bool IsPackagedExecutable(const std::string& executable);

// True when `path` is an ELF executable or shared object this machine runs
// the way it runs the launcher itself: same class, byte order and machine.
bool IsExecutableForThisMachine(const std::string& path);

// True when the folder holds no entry besides "." and "..", and also when it
// is missing or cannot be listed.
bool IsFolderEmpty(const std::string& folder);

}  // namespace app
