#include "gamewnd/CacheCleaner.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "core/DebugOutput.h"
#include "core/InstallLayout.h"
#include "core/LauncherProtocol.h"
#include "gamewnd/DeleteFolderContents.h"
#include "platform/UiThread.h"
#include "platform/WebContext.h"
#include "platform/WindowMessages.h"

namespace gamewnd {
namespace {

// What the system URL cache held apart from cookies: WebKit's memory and disk
// caches, the offline application cache, the back-forward page cache and
// the service workers' caches. Cookies, local storage and databases stay.
constexpr auto kCacheTypes = static_cast<WebKitWebsiteDataTypes>(
    WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE |
    WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE | WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS |
    WEBKIT_WEBSITE_DATA_DOM_CACHE);

// The WebKit side never answering must not keep the worker (and the mask)
// forever.
constexpr auto kPurgeTimeout = std::chrono::seconds(30);

struct Purge {
  std::promise<bool> done;
  bool settled = false;
  bool found = false;  // the probe saw cached records
  void Settle(bool value) {
    if (!settled) {
      settled = true;
      done.set_value(value);
    }
  }
};

void OnCleared(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Purge>> purge(static_cast<std::shared_ptr<Purge>*>(data));
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
  (*purge)->Settle((*purge)->found);
}

// The two probes of the old URL cache map onto one fetch of the cached
// records: the first line reports their total size in bytes as WebKit
// computes it, the second the number of sites whose entries go.
void OnFetched(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Purge>> purge(static_cast<std::shared_ptr<Purge>*>(data));
  auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(source);
  GList* records = webkit_website_data_manager_fetch_finish(manager, result, nullptr);
  guint64 bytes = 0;
  int sites = 0;
  for (GList* it = records; it; it = it->next) {
    bytes += webkit_website_data_get_size(static_cast<WebKitWebsiteData*>(it->data), kCacheTypes);
    ++sites;
  }
  g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  (*purge)->found = sites > 0;
  if (sites > 0) {
    platform::OutputDebugString("*******第一次查找缓存:缓存大小为:" + std::to_string(bytes) +
                                "。************\r\n");
    platform::OutputDebugString("*******第二次查找缓存:缓存大小为:" + std::to_string(sites) +
                                "。************\r\n");
  } else {
    platform::OutputDebugString("*******第一次查找缓存:未找到缓存。************\r\n");
    platform::OutputDebugString("*******第二次查找缓存:未找到缓存。************\r\n");
  }
  // Cleared even when the fetch saw nothing: the memory cache does not always
  // show up as records.
  webkit_website_data_manager_clear(manager, kCacheTypes, 0, nullptr, OnCleared, purge.release());
}

}  // namespace

bool ClearUrlCache() {
  auto purge = std::make_shared<Purge>();
  auto done = purge->done.get_future();
  platform::QueueOnUiThread([purge] {
    WebKitWebsiteDataManager* manager =
        webkit_web_context_get_website_data_manager(platform::SharedWebContext());
    webkit_website_data_manager_fetch(manager, kCacheTypes, nullptr, OnFetched,
                                      std::make_unique<std::shared_ptr<Purge>>(purge).release());
  });
  if (done.wait_for(kPurgeTimeout) != std::future_status::ready) return false;
  return done.get();
}

int CacheCleanThread(platform::WindowRef mainWindow) {
  ClearUrlCache();
  const app::InstallLayout& layout = app::InstallLayout::Current();
  if (!layout.webCacheFolder.empty()) {
    platform::OutputDebugString("临时文件夹路径为:" + layout.webCacheFolder + "\r\n");
    // Walked from the data folder with no link followed on the way.
    DeleteFolderContents(layout.appDataFolder, layout.webCacheBelowAppData);
  }
  mainWindow.SendMessage(platform::WM_COMMAND, platform::MakeWParam(protocol::ID_CACHE_CLEANED, 0), 0);
  return 0;
}

void StartCacheCleaner(platform::WindowRef mainWindow) {
  std::thread([mainWindow] { CacheCleanThread(mainWindow); }).detach();
}

}  // namespace gamewnd
