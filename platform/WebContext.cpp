#include "platform/WebContext.h"

#include <glib.h>

#include "core/Bubblewrap.h"
#include "core/InstallLayout.h"
#include "core/Log.h"
#include "core/StringTable.h"

namespace platform {

std::string WebKitCacheFolder() {
  return app::InstallLayout::Current().webCacheFolder;
}

std::string WebDataFolder() {
  return app::InstallLayout::Current().webDataFolder + "/";
}

namespace {

// Before the first web process exists: later calls are fatal errors in WebKit.
void SetUpSandbox(WebKitWebContext* context, const std::string& data) {
  if (const auto problem = platform::SandboxProblem()) {
    const std::string line = "Web pages run without WebKit's sandbox: " + *problem;
    g_printerr("mirelune-launcher: %s\n", line.c_str());
    app::WriteLog(line);
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // The only folder of the launcher's that the web processes write
  // themselves: the media keys. Cookies, page storage and the disk cache
  // belong to WebKit's network process and stay out of the web processes'
  // reach, and so does every folder the launcher ever deletes from (the media
  // cache a web process would keep would lie in the cache folder the cleaner
  // empties: media is streamed without it).
  const std::string mediaKeys = data + "mediakeys";
  g_mkdir_with_parents(mediaKeys.c_str(), 0700);
  webkit_web_context_add_path_to_sandbox(context, mediaKeys.c_str(), FALSE);
}

WebKitWebContext* MakeContext() {
  const std::string cache = WebKitCacheFolder();
  const std::string data = WebDataFolder();
  // WebKit creates the folders itself on first write; the cookie file is
  // opened by the network process, which needs its folder to exist already.
  g_mkdir_with_parents(data.c_str(), 0700);
  g_mkdir_with_parents(cache.c_str(), 0700);

  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-cache-directory", cache.c_str(), "base-data-directory", data.c_str(), nullptr);
  const std::string cookies = data + "cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                               cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);  // the context holds its own reference
  // A few pages that stay open, not a browser's back and forward through many:
  // the page cache and the large memory cache only cost memory here.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  SetUpSandbox(context, data);
  return context;
}

}  // namespace

GtkWidget* NewWebView(WebKitUserContentManager* content, WebKitSettings* settings, WebKitWebView* related) {
  if (!related)
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedWebContext(),
                                   "user-content-manager", content, "settings", settings, nullptr));
  return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                                 content, "settings", settings, nullptr));
}

WebKitWebContext* SharedWebContext() {
  // Never freed: views may outlive any owner we could name, and WebKit tears
  // its processes down at exit anyway.
  static WebKitWebContext* const context = MakeContext();
  return context;
}

WebKitSettings* NewWebSettings() {
  WebKitSettings* settings = webkit_settings_new();
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  // WebKit's own popup blocker: window.open only while a click is handled.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  return settings;
}

}  // namespace platform
