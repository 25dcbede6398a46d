#pragma once
// The one WebKit session of the process: every browser view (login page, game
// page, VIP chat, the windows pages open) shares its cookies, cache and
// storage, so a login made in one view is seen by all the others and survives
// a restart.
#include <webkit2/webkit2.h>

#include <string>

namespace platform {

// WebKit's disk cache: the install layout's webCacheFolder, the data folder's
// "webcache" (no trailing "/"), which the cache cleaner empties.
//
// Not below $XDG_CACHE_HOME: WebKit's sandbox gives every web process that
// whole folder to write, so a compromised page could swap the cache folder
// for a link to the player's documents before the cleaner runs. Nothing of
// the data folder but the media keys is in a web process's reach.
std::string WebKitCacheFolder();

// Data folder + "webdata/" (trailing "/"): cookies (SQLite, "cookies.sqlite")
// and the pages' local storage.
std::string WebDataFolder();

// The shared context, made on first use with the folders above and kept for
// the life of the process. Its web processes run in WebKit's sandbox
// (bubblewrap, seccomp, a filtering D-Bus proxy) wherever bubblewrap can start
// one; elsewhere the context runs them without it and says so on standard
// error and in the launcher log. UI thread only.
WebKitWebContext* SharedWebContext();

// A new view in the shared context, with its own content manager and
// settings (either may be null). With `related`, the view joins that view's
// web process (the browser session names its oldest view alive, see
// browser/BrowserSession). Returns a floating reference, as gtk widget
// constructors do.
GtkWidget* NewWebView(WebKitUserContentManager* content, WebKitSettings* settings, WebKitWebView* related);

// Settings a careful host gives every view: developer tools only in debug
// builds, no file access from file pages, no clipboard access for scripts, no
// windows opened by scripts outside a click.
// The caller owns the returned reference.
WebKitSettings* NewWebSettings();

}  // namespace platform
