#pragma once
// Emptying the browser's disk-cache folder: every file and folder below it
// goes, except files named "desktop.ini" (any letter case), which are kept in
// every folder together with the folders holding them. Progress and failures
// go to the debug output only.
#include <filesystem>

namespace gamewnd {

// Deletes the contents of `folder`, never the folder itself. Entries that
// cannot be deleted are passed over; a failed file deletion logs its name and
// errno. Folders without write permission are made writable first. Symbolic
// links are deleted as links: the walk works on open folders and never
// follows one out of the folder, even when a folder is swapped for a link
// while it runs. A protected folder is refused with a line of its own.
void DeleteFolderContents(const std::filesystem::path& folder);

// The same for the folder `below` (a relative path) inside `anchor`: the
// anchor is the caller's choice and may be reached through a link, but no
// folder of `below` is followed if it is a link, so a cache folder swapped
// for a link to the player's documents is never cleaned through. Refused with
// a line of its own when any of them is a link or missing.
void DeleteFolderContents(const std::filesystem::path& anchor, const std::filesystem::path& below);

// "/", the home folder and every folder that holds it (after following
// links): roots no cleaning may ever start from.
bool IsProtectedFolder(const std::filesystem::path& folder);

}  // namespace gamewnd
