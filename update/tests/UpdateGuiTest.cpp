// The self-update in the launcher itself, under the GUI bench: the login
// window stays alive (it moves and repaints, xdotool) while the version
// service stalls and while a build downloads slowly, shows the download's
// progress, removes the partial file when closed, and a signed newer build
// goes all the way: downloaded, verified, installed, restarted, and the
// backup removed once the new build's login window has shown.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Text.h"
#include "tests/support/Processes.h"
#include "tests/support/SimClient.h"
#include "tests/support/TempHome.h"
#include "tests/support/XInput.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuildPath;
using testing_support::ReadFile;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

using Geometry = testing_support::XWindowGeometry;

// The window's place and size; all zero once it is gone.
Geometry GeometryOf(const std::string& id) {
  return testing_support::XWindowGeometryOf(id).value_or(Geometry{});
}

// The first visible window an xdotool search finds, waiting up to 30 s; empty
// when none shows.
std::string FindWindow(const std::vector<std::string>& search) {
  const auto found = testing_support::FindXWindow(search);
  return found ? found->id : std::string();
}

// The screen as an image, also kept under `name` in the build's screenshots.
struct Screenshot {
  explicit Screenshot(const std::string& name) {
    const auto dir = BuildPath("screenshots");
    fs::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    Capture("import -window root " + path);
    surface = cairo_image_surface_create_from_png(path.c_str());
  }
  ~Screenshot() { cairo_surface_destroy(surface); }
  // (r, g, b) of a screen pixel.
  std::array<int, 3> At(int x, int y) const {
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
            static_cast<int>(px & 0xFF)};
  }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  cairo_surface_t* surface = nullptr;
};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 10) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// Moves the window with xdotool and checks that it has painted itself at the
// new place: points of its title band on the screen match the artwork.
void ExpectMovesAndRepaints(const std::string& id, int x, int y, const std::string& shot) {
  testing_support::RunXdotool({"windowmove", id, std::to_string(x), std::to_string(y)});
  ASSERT_TRUE(testing_support::PumpUntil(
      [&] {
        const Geometry g = GeometryOf(id);
        return g.x == x && g.y == y;
      },
      10 * 1000))
      << "the window did not move";
  static cairo_surface_t* art = cairo_image_surface_create_from_png(
      (fs::path(MRLN_TEST_SOURCE_DIR) / "res/art/bitmap/129.png").c_str());
  const auto artAt = [&](int ax, int ay) {
    cairo_surface_flush(art);
    const auto* row = cairo_image_surface_get_data(art) + ay * cairo_image_surface_get_stride(art);
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[ax];
    return std::array<int, 3>{static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
                              static_cast<int>(px & 0xFF)};
  };
  const std::pair<int, int> points[] = {{60, 14}, {520, 16}, {300, 390}, {620, 386}};
  bool painted = false;
  // Painting follows the move shortly; a window that cannot paint never matches.
  testing_support::PumpUntil(
      [&] {
        Screenshot screen(shot);
        if (!screen.ok()) return false;
        painted = true;
        for (const auto& [px, py] : points)
          painted = painted && Near(screen.At(x + px, y + py), artAt(px, py));
        return painted;
      },
      5 * 1000);
  EXPECT_TRUE(painted) << "the window did not repaint at " << x << "," << y;
}

std::vector<std::string> LogMessages(const fs::path& log) {
  const std::string text = app::Utf16LeToUtf8(ReadFile(log));
  std::vector<std::string> out;
  const std::string tag = "\tUpdateModule\t";
  for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
    at += tag.size();
    out.push_back(text.substr(at, text.find("\r\n", at) - at));
  }
  return out;
}

bool LogHas(const fs::path& log, const std::string& prefix) {
  for (const auto& line : LogMessages(log))
    if (line.starts_with(prefix)) return true;
  return false;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// A home, a private simulator offering `offered` as 1.0.0.1 (signed with the
// build's key) with `faults`, and the launcher started in it.
class UpdateGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (std::string(MRLN_TEST_UPDATE_SIGNING_KEY).empty())
      GTEST_SKIP() << "no private key for the update key";
  }
  void Start(const fs::path& offered, std::vector<std::string> faults, const fs::path& launcher = {}) {
    std::vector<std::string> args = {"--update-file", offered.string(), "--update-version",
                                     "1.0.0.1",       "--update-key",   MRLN_TEST_UPDATE_SIGNING_KEY};
    for (const auto& f : faults) args.insert(args.end(), {"--fault", f});
    sim = std::make_unique<testing_support::SimProcess>(args);
    ::setenv("VEX_PLATFORM_URL", sim->baseUrl().c_str(), 1);
    pid = testing_support::Launch(launcher.empty() ? BuildPath("bin/mirelune-launcher") : launcher, {}, true);
    window = FindWindow({"--pid", std::to_string(pid)});
  }
  void TearDown() override {
    if (pid > 0) Stop(pid);
  }

  fs::path DataFolder() const { return home.data() / "Vex" / "mrln"; }
  fs::path Log() const { return DataFolder() / "res" / "update.log"; }
  fs::path Download() const { return home.data() / "cache" / "mrlntmp"; }

  testing_support::TempHome home;
  std::unique_ptr<testing_support::SimProcess> sim;
  pid_t pid = -1;
  std::string window;
};

TEST_F(UpdateGui, TheLoginWindowMovesAndRepaintsWhileTheVersionServiceStalls) {
  Start(BuildPath("tests/update_evidence"), {"version=stall"});
  ASSERT_FALSE(window.empty()) << "no login window";
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !sim->RequestsTo("/getClientVersion.php").empty(); },
                                         30 * 1000))
      << "the check never started";
  // The service holds the answer back; the window goes on living meanwhile.
  ExpectMovesAndRepaints(window, 40, 50, "update-stalled-moved-1");
  ExpectMovesAndRepaints(window, 220, 140, "update-stalled-moved-2");
  EXPECT_FALSE(LogHas(Log(), "Server response check version msg:")) << "the check was still waiting";
  // The check gives up within its limit and the launcher carries on.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return LogHas(Log(), "Finish Update."); }, 20 * 1000));
  EXPECT_EQ(GeometryOf(window).width, 666) << "the window is still there";
}

TEST_F(UpdateGui, ASlowDownloadShowsItsProgressAndClosingRemovesThePart) {
  // About 500 bytes a second: well above 1 KiB in 30 s, far from done.
  Start(BuildPath("tests/update_evidence"), {"download=drip:2"});
  ASSERT_FALSE(window.empty()) << "no login window";
  ASSERT_TRUE(testing_support::PumpUntil(
      [&] { return fs::exists(Download()) && fs::file_size(Download()) > 2000; }, 30 * 1000))
      << "no download under way";
  ExpectMovesAndRepaints(window, 60, 40, "update-download-moved");
  const Geometry g = GeometryOf(window);
  // The bar's navy strip over the bottom of the page, and its gold fill.
  bool barShown = false;
  testing_support::PumpUntil(
      [&] {
        Screenshot screen("update-progress");
        barShown = screen.ok() && Near(screen.At(g.x + 5, g.y + 372), {26, 33, 66}, 14) &&
                   Near(screen.At(g.x + 254, g.y + 372), {238, 206, 127}, 40);
        return barShown;
      },
      10 * 1000);
  EXPECT_TRUE(barShown) << "no progress bar in build/screenshots/update-progress.png";
  const auto before = fs::file_size(Download());
  EXPECT_TRUE(testing_support::PumpUntil([&] { return fs::file_size(Download()) > before + 500; }, 10 * 1000))
      << "the download stalled";

  // Close with the prompt: the process ends and takes the partial file along.
  testing_support::XClick(g.x + 636 + 12, g.y + 12);
  const auto box = testing_support::FindXWindow({"--name", "关闭提示"});
  ASSERT_TRUE(box) << "no close prompt";
  testing_support::XClick(box->x + 36 + 41, box->y + 66 + 17);
  int status = -1;
  ASSERT_TRUE(testing_support::PumpUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10 * 1000))
      << "still running";
  pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(Download())) << "the partial download stayed behind";
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("HOME")) / "update-evidence"));
}

TEST_F(UpdateGui, ASignedNewerBuildIsInstalledRestartedAndItsBackupGoes) {
  testing_support::SubreaperScope reaper;
  const fs::path installed = DataFolder() / "mirelune-launcher";
  fs::create_directories(DataFolder());
  fs::copy_file(BuildPath("bin/mirelune-launcher"), installed);
  const fs::path next = BuildPath("tests/mirelune-launcher-next");
  const std::string nextBytes = ReadFile(next);
  // Whatever happens, no launcher started from here outlives the test (one
  // left behind would keep the test's output open).
  struct EndTheInstalledCopy {
    fs::path exe;
    ~EndTheInstalledCopy() {
      testing_support::EndProcessesRunning(exe);
      testing_support::ReapAll(2);
    }
  } cleanup{installed};
  // The old build's window may come and go before a search sees it: the
  // update is quick. What counts is the new build's.
  Start(next, {}, installed);

  // The new build runs from the installed path and has shown its window:
  // its own check asked as 1.0.0.1, and the backup is gone.
  const fs::path backup = installed.string() + ".previous";
  const bool done = testing_support::PumpUntil(
      [&] {
        return !sim->RequestsTo("/getClientVersion.php").empty() &&
               sim->RequestLog().back().find("v=1.0.0.1") != std::string::npos && !fs::exists(backup);
      },
      90 * 1000);
  EXPECT_TRUE(done);
  EXPECT_EQ(ReadFile(installed), nextBytes);
  EXPECT_TRUE(LogHas(Log(), "Update success.Current Version:1.0.0.1"));
  EXPECT_FALSE(fs::exists(installed.string() + ".trial"));

  // The old process handed over and ended with 0; the new one shows its window.
  const auto status = testing_support::WaitForExit(pid, 60);
  ASSERT_TRUE(status) << "the old build is still running";
  pid = -1;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  const std::string newWindow = FindWindow({"--name", "Mirelune极速登录器"});
  ASSERT_FALSE(newWindow.empty()) << "the new build shows no login window";
  const pid_t newPid =
      std::atoi(testing_support::XdotoolOutput({"getwindowpid", newWindow}).value_or("").c_str());
  ASSERT_GT(newPid, 0);
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(newPid) + "/exe"), installed);
  Stop(newPid);
  testing_support::ReapAll(2);
}

}  // namespace
