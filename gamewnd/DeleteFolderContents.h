#pragma once
// Emptying the browser's disk-cache folder: every file and folder below it
// goes, except files named "desktop.ini" (any letter case), which are kept in
// every folder together with the folders holding them. Progress and failures
// go to the debug output only.
#include <filesystem>

namespace gamewnd {

// Deletes the contents of `folder`, never the folder itself. Entries that
// cannot be deleted are passed over; a failed file deletion logs its name and
// errno. Entries without write permission are made writable first. Symbolic
// links are deleted as links: the walk never follows one out of the folder.
void DeleteFolderContents(const std::filesystem::path& folder);

}  // namespace gamewnd
