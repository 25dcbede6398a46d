#pragma once
// The browser-cache cleaner: a worker that empties WebKit's caches (keeping
// cookies and site storage) and then the disk-cache folder, and reports to the
// main window with a blocking send of command protocol::ID_CACHE_CLEANED.
#include <string>

#include "platform/WindowRef.h"

namespace gamewnd {

// The worker's body: purge, walk, report. Returns 0.
int CacheCleanThread(platform::WindowRef mainWindow);

// Runs CacheCleanThread on a new thread that nobody waits for.
void StartCacheCleaner(platform::WindowRef mainWindow);

// Clears every cache kind of the shared web session, never cookies or site
// storage. Called on the worker; the WebKit calls run on the UI thread while
// the worker waits (bounded). False when there was nothing to clear.
bool ClearUrlCache();

}  // namespace gamewnd
