#include "platform/WebContext.h"

#include <glib.h>

#include "core/Paths.h"

namespace platform {

std::string WebKitCacheFolder() {
  return std::string(g_get_user_cache_dir()) + "/Vex/mrln/webkit";
}

std::string WebDataFolder() {
  return app::GetDataFolder() + "webdata/";
}

namespace {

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
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
  return context;
}

}  // namespace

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
  return settings;
}

}  // namespace platform
