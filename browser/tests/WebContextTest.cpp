#include "platform/WebContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "browser/BrowserSession.h"
#include "browser/CWebBrowserBase.h"
#include "browser/tests/BrowserTestSupport.h"
#include "tests/support/ProcessTree.h"

namespace {

using namespace browser_test;
namespace fs = std::filesystem;

// A record of WebKit's disk cache (WebKitCache/Version N/Records/...).
bool HasCacheRecordBelow(const fs::path& dir) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().string().find("/Records/") != std::string::npos) return true;
  }
  return false;
}

// The cache cleaner empties WebKitCacheFolder(), and the player stays logged
// in through the cookie file: both only work if WebKit really uses them.
TEST(WebContextTest, ViewsKeepTheirCacheAndCookiesInTheLaunchersFolders) {
  const fs::path cache = fs::path(g_getenv("XDG_DATA_HOME")) / "Vex/mrln/webcache";
  const fs::path data = fs::path(g_getenv("XDG_DATA_HOME")) / "Vex/mrln/webdata";
  EXPECT_EQ(platform::WebKitCacheFolder(), cache.string());
  EXPECT_EQ(platform::WebDataFolder(), data.string() + "/");

  TestServer server;
  server.Page("/cached.css", "body { background: #eee; }", "text/css", 3600);
  server.Page("/login",
              "<html><head><link rel='stylesheet' href='/cached.css'></head><body><script>"
              "document.cookie = 'player=p1; max-age=86400; path=/';</script>login</body></html>");
  HostWindow host(300, 200);
  browser::BrowserSession session;
  browser::CWebBrowserBase site(session);
  WebKitWebView* view = site.GetWebBrowser();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(webkit_web_view_get_context(view), platform::SharedWebContext());
  gtk_fixed_put(GTK_FIXED(host.fixed()), GTK_WIDGET(view), 0, 0);
  LoadWatch watch(view);
  site.NavigateTo(server.Url("/login"));
  ASSERT_TRUE(watch.WaitFor(1));

  EXPECT_TRUE(PumpUntil([&] { return fs::exists(data / "cookies.sqlite"); }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return HasCacheRecordBelow(cache); }, 10000))
      << "nothing cached below " << cache;
}

// A page shown in a view of a session of its own, so that its web process
// runs; Load() is true once it finished loading.
struct ShownPage {
  TestServer server;
  HostWindow host{300, 200};
  browser::BrowserSession session;
  browser::CWebBrowserBase site{session};

  bool Load() {
    server.Page("/page", "<html><body>page</body></html>");
    WebKitWebView* view = site.GetWebBrowser();
    gtk_fixed_put(GTK_FIXED(host.fixed()), GTK_WIDGET(view), 0, 0);
    LoadWatch watch(view);
    site.NavigateTo(server.Url("/page"));
    return watch.WaitFor(1);
  }
};

// Every web process of the session runs in WebKit's sandbox: bubblewrap's
// namespaces and a seccomp filter, which /proc shows as the seccomp mode.
TEST(WebContextTest, WebProcessesRunInTheSandbox) {
  ASSERT_TRUE(webkit_web_context_get_sandbox_enabled(platform::SharedWebContext()))
      << "bubblewrap could not start here; see the line on standard error";
  ShownPage page;
  ASSERT_TRUE(page.Load());
  const auto processes = testing_support::DescendantsNamed(getpid(), "WebKitWebProcess");
  ASSERT_FALSE(processes.empty());
  for (pid_t pid : processes)
    EXPECT_GE(std::atoi(testing_support::ProcStatusField(pid, "Seccomp").c_str()), 1) << "process " << pid;
}

struct Mount {
  std::string device;  // major:minor of the file system
  fs::path root;       // the folder of that file system mounted here
  fs::path point;
  bool writable = false;
};

std::vector<Mount> MountsOf(const std::string& process) {
  std::vector<Mount> mounts;
  std::ifstream in("/proc/" + process + "/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, options;
    Mount m;
    fields >> id >> parent >> m.device >> m.root >> m.point >> options;
    m.writable = ("," + options + ",").find(",rw,") != std::string::npos;
    mounts.push_back(m);
  }
  return mounts;
}

bool IsAtOrBelow(const fs::path& path, const fs::path& folder) {
  const auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// A web process that a page took over can write wherever its sandbox lets
// it. None of that may hold a folder the launcher deletes from (the cache it
// cleans, the data folder it uninstalls, the update's download folder): a
// link planted there would turn the launcher's next clean-up on the player's
// own files. Nor may anything writable lie inside the cache it empties.
TEST(WebContextTest, NoFolderTheLauncherDeletesFromIsWritableInTheSandbox) {
  ASSERT_TRUE(webkit_web_context_get_sandbox_enabled(platform::SharedWebContext()));
  ShownPage page;
  ASSERT_TRUE(page.Load());

  const fs::path appData = g_getenv("XDG_DATA_HOME");
  const fs::path cache = fs::weakly_canonical(platform::WebKitCacheFolder());
  const std::vector<fs::path> deletedFrom = {cache, fs::weakly_canonical(appData / "Vex/mrln"),
                                             fs::weakly_canonical(appData / "cache")};
  // A mount in the sandbox shows a folder of ours when its file system is
  // one of ours too; bubblewrap's own (the empty root, a private /tmp) are not.
  const auto ours = MountsOf("self");
  const auto processes = testing_support::DescendantsNamed(getpid(), "WebKitWebProcess");
  ASSERT_FALSE(processes.empty());
  for (pid_t pid : processes) {
    const auto mounts = MountsOf(std::to_string(pid));
    ASSERT_FALSE(mounts.empty()) << "no mount table for process " << pid;
    for (const Mount& mount : mounts) {
      if (!mount.writable) continue;
      for (const Mount& host : ours) {
        if (host.device != mount.device || !IsAtOrBelow(mount.root, host.root)) continue;
        const fs::path shown = (host.point / mount.root.lexically_relative(host.root)).lexically_normal();
        for (const fs::path& folder : deletedFrom)
          EXPECT_FALSE(IsAtOrBelow(folder, shown)) << shown << " is writable and holds " << folder;
        EXPECT_FALSE(IsAtOrBelow(shown, cache)) << shown << " is writable inside the cache";
      }
    }
  }
}

}  // namespace
