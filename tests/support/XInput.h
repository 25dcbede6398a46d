#pragma once
// Real input through the X server (XTEST, by xdotool) and finding other
// processes' windows. xdotool runs as a child while the default main loop
// keeps running, so this process's windows see every event as it comes.
#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MainLoop.h"

namespace testing_support {

// Run after each input of this header has been sent. XSentinel.h (included by
// GuiTest.h) sets it to a round trip through the X server, so a test whose
// own windows take the input sees it handled; a test that only drives other
// programs waits for what it expects of them instead.
inline void (*&AfterXInput())() {
  static void (*hook)() = nullptr;
  return hook;
}

// Runs xdotool with `args` (no shell); its standard output when it ended
// successfully within `timeoutMs`, nothing otherwise.
inline std::optional<std::string> XdotoolOutput(const std::vector<std::string>& args, int timeoutMs = 10000) {
  std::vector<const char*> argv = {"xdotool"};
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  GSubprocess* proc = g_subprocess_newv(
      argv.data(),
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE),
      nullptr);
  if (!proc) return std::nullopt;
  struct Result {
    bool done = false;
    bool ok = false;
    std::string out;
  } result;
  g_subprocess_communicate_utf8_async(
      proc, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* r = static_cast<Result*>(data);
        char* out = nullptr;
        r->ok = g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), async, &out, nullptr, nullptr);
        if (out) r->out = out;
        g_free(out);
        r->done = true;
      },
      &result);
  if (!PumpUntil([&] { return result.done; }, timeoutMs)) {
    g_subprocess_force_exit(proc);
    PumpUntil([&] { return result.done; }, 5000);  // the callback holds `result`
  }
  const bool succeeded =
      result.ok && g_subprocess_get_if_exited(proc) && g_subprocess_get_exit_status(proc) == 0;
  g_object_unref(proc);
  if (!succeeded) return std::nullopt;
  return result.out;
}

// Runs xdotool with `args`; true when it ended successfully in time.
inline bool RunXdotool(const std::vector<std::string>& args, int timeoutMs = 10000) {
  return XdotoolOutput(args, timeoutMs).has_value();
}

// A real click at a screen point: `count` clicks of `button`; returns once
// xdotool has sent them and (see AfterXInput) this process has handled them.
// No "--sync": it waits for a motion that never comes when the pointer is
// there already.
inline bool XClick(int screenX, int screenY, int button = 1, int count = 1) {
  const bool ok =
      RunXdotool({"mousemove", std::to_string(screenX), std::to_string(screenY), "sleep", "0.2", "click",
                  "--repeat", std::to_string(count), "--delay", "80", std::to_string(button)});
  if (AfterXInput()) AfterXInput()();
  return ok;
}

// A real drag with the left button from the screen point (x, y) by (dx, dy):
// a press, two moves and a release, with pauses the window manager needs to
// take a move over. The first move has no "--sync", as for a click.
inline bool XDrag(int x, int y, int dx, int dy) {
  auto s = [](int v) { return std::to_string(v); };
  const bool ok = RunXdotool({"mousemove",   s(x),    s(y),  "sleep",     "0.2",    "mousedown",
                              "1",           "sleep", "0.3", "mousemove", "--sync", s(x + dx / 2),
                              s(y + dy / 2), "sleep", "0.2", "mousemove", "--sync", s(x + dx),
                              s(y + dy),     "sleep", "0.3", "mouseup",   "1"});
  if (AfterXInput()) AfterXInput()();
  return ok;
}

// A visible top-level window of any process, as the X server has it.
struct XWindowGeometry {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// The place and size of the window with the X id `id`, as xdotool reads them.
inline std::optional<XWindowGeometry> XWindowGeometryOf(const std::string& id) {
  const auto shell = XdotoolOutput({"getwindowgeometry", "--shell", id});
  if (!shell) return std::nullopt;
  auto value = [&](const std::string& key) {
    const auto at = shell->find("\n" + key + "=");
    return at == std::string::npos ? 0 : std::atoi(shell->c_str() + at + key.size() + 2);
  };
  return XWindowGeometry{id, value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// The first visible window an xdotool search finds (`search` as for
// "xdotool search --onlyvisible", e.g. {"--pid", "123"} or {"--name", "T"}),
// once it has a size; nothing when none shows within `timeoutMs`.
inline std::optional<XWindowGeometry> FindXWindow(const std::vector<std::string>& search,
                                                  int timeoutMs = kWaitMs) {
  std::vector<std::string> args = {"search", "--onlyvisible"};
  args.insert(args.end(), search.begin(), search.end());
  std::optional<XWindowGeometry> found;
  PumpUntil(
      [&] {
        const auto ids = XdotoolOutput(args);
        if (!ids || ids->empty()) return false;
        const auto g = XWindowGeometryOf(ids->substr(0, ids->find('\n')));
        if (!g || g->width <= 1) return false;
        found = g;
        return true;
      },
      timeoutMs);
  return found;
}

// Waits until the window with the X id `id` (as xdotool prints it) has the
// keyboard focus.
inline bool WaitForFocus(const std::string& id, int timeoutMs = kWaitMs) {
  return PumpUntil(
      [&] {
        const auto focus = XdotoolOutput({"getwindowfocus"});
        return focus && std::atol(focus->c_str()) == std::atol(id.c_str());
      },
      timeoutMs);
}

// A window of another program (xev) to put in front of the launcher's. It
// ends, by its PID, with the object. With kRecordKeys it writes down every
// key it gets (xev's lines, such as "... keysym 0xffc2, F5) ..."), which
// KeysSeen gives.
class OtherProgramWindow {
 public:
  enum Keys { kIgnoreKeys, kRecordKeys };
  OtherProgramWindow(int x, int y, int width, int height, Keys keys = kIgnoreKeys) {
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" +
                                 std::to_string(x) + "+" + std::to_string(y);
    // xev names no process on its window: it is found by a name of its own.
    const std::string name =
        "mrln-other-program-" + std::to_string(::getpid()) + "-" + std::to_string(++Count());
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(
        keys == kRecordKeys ? G_SUBPROCESS_FLAGS_NONE : G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
    if (keys == kRecordKeys) {
      keysFile_ = std::string(g_get_tmp_dir()) + "/" + name + ".keys";
      g_subprocess_launcher_set_stdout_file_path(launcher, keysFile_.c_str());
    }
    // Line-buffered, so that a key is in the file as soon as xev has it.
    const char* argv[] = {"stdbuf",         "-oL",        "xev",
                          "-name",          name.c_str(), "-geometry",
                          geometry.c_str(), "-event",     keys == kRecordKeys ? "keyboard" : "property",
                          nullptr};
    proc_ = g_subprocess_launcher_spawnv(launcher, argv, nullptr);
    g_object_unref(launcher);
    if (!proc_) return;
    const auto window = FindXWindow({"--name", name}, 15000);
    if (window) id_ = window->id;
  }
  ~OtherProgramWindow() {
    if (!keysFile_.empty()) ::unlink(keysFile_.c_str());
    if (!proc_) return;
    g_subprocess_force_exit(proc_);
    g_subprocess_wait(proc_, nullptr, nullptr);
    g_object_unref(proc_);
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  // What xev printed of the keys it got so far (kRecordKeys).
  std::string KeysSeen() const {
    gchar* text = nullptr;
    if (keysFile_.empty() || !g_file_get_contents(keysFile_.c_str(), &text, nullptr, nullptr)) return {};
    std::string seen(text);
    g_free(text);
    return seen;
  }

  bool Shown() const { return !id_.empty(); }
  // Brings it to the front with the keyboard focus, as a click on it would.
  bool Activate() const { return Shown() && RunXdotool({"windowactivate", "--sync", id_}); }

 private:
  static int& Count() {
    static int count = 0;
    return count;
  }
  GSubprocess* proc_ = nullptr;
  std::string id_;
  std::string keysFile_;
};

}  // namespace testing_support
