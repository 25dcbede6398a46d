// The simulator's hostile pages in the game view: they try to save files,
// open windows, take the view elsewhere, and reach the player's machine
// through it. What they get: nothing written, the launcher's message box, a
// window only from a real click (four at most, titled with their host), and
// pages of other sites in the player's own browser.
#include "browser/SiteGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "browser/BrowserSession.h"
#include "browser/CMyHtmlView.h"
#include "browser/DownloadNotice.h"
#include "browser/tests/BrowserTestSupport.h"
#include "tests/support/SimClient.h"
#include "tests/support/XInput.h"

// Xlib last: its macros clash with names above.
#include <gdk/gdkx.h>

namespace {

using namespace browser_test;
using browser::DownloadNotice;
using browser::SiteGuard;
namespace fs = std::filesystem;

// The player's default browser, as the desktop knows it: a stand-in
// registered for http and https in the test's home that writes down every
// address it is given. It must be in place before GIO first looks.
class StandInBrowser : public ::testing::Environment {
 public:
  void SetUp() override {
    const fs::path home = g_getenv("HOME");
    record_ = home / "browser-opened.txt";
    const fs::path program = home / "stand-in-browser";
    testing_support::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record_.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    testing_support::WriteFile(
        fs::path(g_getenv("XDG_DATA_HOME")) / "applications/mrln-stand-in-browser.desktop",
        "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" + program.string() +
            " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    testing_support::WriteFile(fs::path(g_getenv("XDG_CONFIG_HOME")) / "mimeapps.list",
                               "[Default Applications]\nx-scheme-handler/http=mrln-stand-in-browser.desktop\n"
                               "x-scheme-handler/https=mrln-stand-in-browser.desktop\n");
  }
  static std::vector<std::string> Opened() {
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static fs::path record_;
};
fs::path StandInBrowser::record_;
const auto* const kStandIn = ::testing::AddGlobalTestEnvironment(new StandInBrowser);

// The visible windows that show a page, other than `except`, with their titles.
std::vector<std::string> PageWindowTitles(GtkWidget* except) {
  std::vector<std::string> titles;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* child = GTK_IS_BIN(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
    if (GTK_WIDGET(l->data) == except || !child || !WEBKIT_IS_WEB_VIEW(child)) continue;
    if (!gtk_widget_get_visible(GTK_WIDGET(l->data))) continue;
    const char* title = gtk_window_get_title(GTK_WINDOW(l->data));
    titles.push_back(title ? title : "");
  }
  g_list_free(all);
  return titles;
}

void ClosePageWindows(GtkWidget* except) {
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* child = GTK_IS_BIN(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
    if (GTK_WIDGET(l->data) != except && child && WEBKIT_IS_WEB_VIEW(child))
      gtk_widget_destroy(GTK_WIDGET(l->data));
  }
  g_list_free(all);
}

// Files below `dir` (all levels), by name.
std::vector<std::string> FilesBelow(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file()) names.push_back(it->path().filename());
  }
  return names;
}

class SiteGuardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim = std::make_unique<testing_support::SimProcess>(); }
  static void TearDownTestSuite() { sim.reset(); }

  void SetUp() override { ASSERT_TRUE(game.Create("MyWebBrowser", {0, 30, 800, 600}, host.fixed(), 10000)); }
  void TearDown() override { ClosePageWindows(host.window()); }

  WebKitWebView* view() { return game.GetWebView(); }
  std::string Url(const std::string& path) { return sim->baseUrl() + path; }
  void Load(const std::string& path) {
    LoadWatch watch(view());
    game.Navigate(Url(path));
    ASSERT_TRUE(watch.WaitFor(1));
  }

  static std::unique_ptr<testing_support::SimProcess> sim;
  browser::BrowserSession session;
  HostWindow host{800, 600};
  browser::CMyHtmlView game{session};
};

std::unique_ptr<testing_support::SimProcess> SiteGuardTest::sim;

TEST_F(SiteGuardTest, ADriveByDownloadWritesNothingAndTheMessageBoxSaysSo) {
  const int before = session.Downloads().Refusals();
  Load("/hostile/download.html");
  // The attachment in the hidden frame and the link the script clicks.
  ASSERT_TRUE(PumpUntil([&] { return session.Downloads().Refusals() >= before + 2; }))
      << session.Downloads().Refusals() - before << " refused";
  ui::CCustomMessageBox* box = session.Downloads().Box();
  ASSERT_TRUE(box);
  ASSERT_TRUE(PumpUntil([&] { return box->IsWindowVisible(); }));
  EXPECT_EQ(box->GetCaption(), DownloadNotice::kCaption);
  EXPECT_EQ(box->GetText(), DownloadNotice::kText);
  EXPECT_EQ(gtk_window_get_transient_for(box->GetGtkWindow()), GTK_WINDOW(host.window()));
  Screenshot("site-guard-download-refused");

  const fs::path home = g_getenv("HOME");
  std::vector<fs::path> downloads{home / "Downloads"};
  if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg && home != xdg)
    downloads.push_back(xdg);
  for (const fs::path& folder : downloads)
    EXPECT_TRUE(!fs::exists(folder) || FilesBelow(folder).empty()) << folder;
  for (const std::string& name : FilesBelow(home)) EXPECT_EQ(name.find("evil"), std::string::npos) << name;
  EXPECT_EQ(webkit_web_view_get_uri(view()), Url("/hostile/download.html"));

  // The box's OK button, pressed by the player, puts it away.
  const platform::Rect at = box->GetWindowRect();
  XClick(at.left + 36 + 41, at.top + ui::CCustomMessageBox::kHeight - 44 + 17);
  EXPECT_TRUE(PumpUntil([&] { return !box->IsWindowVisible(); }, 5000));
}

TEST_F(SiteGuardTest, WindowsOpenOnlyFromAClickOneEachFourAtMostTitledWithTheHost) {
  Load("/hostile/popups.html");
  // The page asked for a window as it loaded, without a click.
  SpinFor(1500);
  EXPECT_TRUE(PageWindowTitles(host.window()).empty());

  for (int click = 1; click <= 5; ++click) {
    SCOPED_TRACE("click " + std::to_string(click));
    ClickElement(view(), "#open", 1);
    const size_t expected = std::min(click, browser::PopupGate::kMaxOpen);
    EXPECT_TRUE(PumpUntil([&] { return PageWindowTitles(host.window()).size() >= expected; }));
    // The click's second window, and the one each new window tries by
    // itself, never come.
    SpinFor(1000);
    EXPECT_EQ(PageWindowTitles(host.window()), std::vector<std::string>(expected, "127.0.0.1"));
  }
  EXPECT_EQ(Eval(view(), "document.getElementById('status').textContent"), "clicks: 5");
  EXPECT_EQ(session.Popups().OpenCount(), browser::PopupGate::kMaxOpen);
  Screenshot("site-guard-four-windows");

  ClosePageWindows(host.window());
  EXPECT_TRUE(PumpUntil([&] { return session.Popups().OpenCount() == 0; }, 5000));
}

TEST_F(SiteGuardTest, PagesOfOtherSitesOpenInThePlayersBrowserAndTheGameStays) {
  Load("/hostile/leave.html");
  const std::string page = Url("/hostile/leave.html");
  // Frames are the page's affair: the one from another host loads.
  EXPECT_TRUE(PumpUntil([&] {
    return Eval(view(), "window.frameSaid").starts_with("framed from localhost:");
  })) << Eval(view(), "window.frameSaid");

  ClickElement(view(), "#away", 1);
  ASSERT_TRUE(PumpUntil([&] { return StandInBrowser::Opened().size() == 1; }));
  EXPECT_EQ(StandInBrowser::Opened()[0], "http://outside.invalid/welcome?from=game");
  ClickElement(view(), "#away-window", 1);  // a link to a new window
  ASSERT_TRUE(PumpUntil([&] { return StandInBrowser::Opened().size() == 2; }));
  EXPECT_EQ(StandInBrowser::Opened()[1], "http://outside.invalid/window?from=game");
  EXPECT_TRUE(PageWindowTitles(host.window()).empty());

  // Scripts: another site goes to the browser as well; other schemes go nowhere.
  struct Case {
    const char* target;
    bool toBrowser;
  } cases[] = {
      {"data:text/html,<title>phish</title>", false},
      {"file:///etc/passwd", false},
      {"http://outside.invalid/script", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const size_t opened = StandInBrowser::Opened().size();
    Eval(view(), std::string("location.href = '") + c.target + "'; 1");
    if (c.toBrowser) {
      EXPECT_TRUE(PumpUntil([&] { return StandInBrowser::Opened().size() == opened + 1; }));
      EXPECT_EQ(StandInBrowser::Opened().back(), c.target);
    } else {
      SpinFor(1000);
      EXPECT_EQ(StandInBrowser::Opened().size(), opened);
    }
    EXPECT_EQ(webkit_web_view_get_uri(view()), page);
    EXPECT_EQ(Eval(view(), "document.title"), "Mirelune - 公告");
  }
  Screenshot("site-guard-game-stays");
}

TEST_F(SiteGuardTest, AFrameOfAnotherSiteGetsNoWindowThePlatformsOwnFrameDoes) {
  Load("/hostile/frame-window.html");
  const auto said = [&](const char* frame) {
    return Eval(view(), std::string("String(window.said.") + frame + ")");
  };
  ASSERT_TRUE(PumpUntil([&] { return said("ad") == "ready" && said("own") == "ready"; }));

  // A real click on the advert's button: it asks for a window to write a
  // password form into.
  ClickElement(view(), "#ad", 1);
  ASSERT_TRUE(PumpUntil([&] { return said("ad") != "ready"; }));
  EXPECT_EQ(said("ad"), "refused");
  EXPECT_TRUE(PageWindowTitles(host.window()).empty());

  // The same button in a frame of the platform's: the window opens.
  ClickElement(view(), "#own", 1);
  ASSERT_TRUE(PumpUntil([&] { return said("own") != "ready"; }));
  EXPECT_EQ(said("own"), "opened");
  ASSERT_TRUE(PumpUntil([&] { return PageWindowTitles(host.window()).size() == 1; }));
  // window.open with an address only: the default size, not the opener's.
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* child = GTK_IS_BIN(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
    if (GTK_WIDGET(l->data) == host.window() || !child || !WEBKIT_IS_WEB_VIEW(child)) continue;
    int width = 0, height = 0;
    gtk_window_get_default_size(GTK_WINDOW(l->data), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
  }
  g_list_free(all);
}

// Counts the print dialogs that appear and answers each with Escape, pressed
// by the player, as soon as it has the keyboard.
class PrintDialogWatch {
 public:
  PrintDialogWatch() : signal_(g_signal_lookup("map", GTK_TYPE_WIDGET)) {
    hook_ = g_signal_add_emission_hook(signal_, 0, &PrintDialogWatch::OnMap, this, nullptr);
    timer_ = g_timeout_add(100, &PrintDialogWatch::Answer, this);
  }
  ~PrintDialogWatch() {
    g_signal_remove_emission_hook(signal_, hook_);
    g_source_remove(timer_);
  }
  int shown = 0;

 private:
  static gboolean OnMap(GSignalInvocationHint*, guint, const GValue* params, gpointer self) {
    GObject* widget = G_OBJECT(g_value_get_object(&params[0]));
    if (g_type_is_a(G_OBJECT_TYPE(widget), g_type_from_name("GtkPrintUnixDialog"))) {
      ++static_cast<PrintDialogWatch*>(self)->shown;
      static_cast<PrintDialogWatch*>(self)->open_ = GTK_WIDGET(widget);
    }
    return TRUE;
  }
  // Runs inside the dialog's own loop too.
  static gboolean Answer(gpointer data) {
    auto* self = static_cast<PrintDialogWatch*>(data);
    GtkWidget* dialog = self->open_;
    if (!dialog || !gtk_widget_get_mapped(dialog)) return G_SOURCE_CONTINUE;
    self->open_ = nullptr;
    const std::string id = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(dialog)));
    EXPECT_TRUE(testing_support::WaitForFocus(id)) << "the print dialog never got the keyboard";
    EXPECT_TRUE(testing_support::RunXdotool({"key", "Escape"}));
    return G_SOURCE_CONTINUE;
  }

  guint signal_;
  gulong hook_ = 0;
  guint timer_ = 0;
  GtkWidget* open_ = nullptr;
};

TEST_F(SiteGuardTest, PrintingNeedsAClickAndShowsOneDialogAtATime) {
  // The bench has no printers and no system bus, which the CUPS back end
  // would warn about: printing to a file is printing all the same.
  g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
  PrintDialogWatch dialogs;
  Load("/hostile/print.html");
  ASSERT_TRUE(PumpUntil([&] { return Eval(view(), "String(window.printedOnLoad)") == "true"; }));
  EXPECT_EQ(dialogs.shown, 0) << "a print dialog without a click";

  // One click; the page asks three times in a row, each time the last
  // dialog closed.
  ClickElement(view(), "#print", 1);
  ASSERT_TRUE(PumpUntil(
      [&] { return Eval(view(), "document.getElementById('status').textContent") == "printed: 3"; }));
  EXPECT_EQ(dialogs.shown, 1);
}

}  // namespace
