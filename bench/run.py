#!/usr/bin/env python3
"""Benchmarks of the launcher beside a bare GTK + WebKit host and Chromium.

Runs on an X display (scripts/bench.sh puts it in the GUI bench) with a Release
build:

    bench/run.py --build DIR [--runs N] [--out FILE] [--side-mib M]
                 [--only pages,fps,side-jobs] [--no-fps] [--no-side-jobs]
                 [--launcher-env NAME=VALUE | --launcher-env NAME]...

Every run gets its own simulator (with --bench: pages report their marks to
its request log, animation frames are off) and a fresh HOME, and the programs
take turns run by run. Figures of the pages:

  start     process start -> the login page's load event
  handover  the click that enters a server -> the game page's load event
  memory    PSS of the process tree 5 s after the last page (the launcher
            holds the game and the chat page, the others the game page)
  idle      voluntary context switches of the main thread in 10 s on the
            game page

the frame rate (fps): the simulator runs with --bench-fps, so the game page
the login page hands over to is a canvas game of fixed work per frame that,
after 2 s, times its animation frames for 10 s. All three programs show it in
a view of the launcher's size (the bare host is given that size, Chromium's
window is resized to it plus its title bar once it shows); the launcher and the bare host run
with WebKit's defaults (no WEBKIT_DISABLE_COMPOSITING_MODE). Per program:
frames per second, the frame-time percentiles p50 / p95 / p99, the CPU time
(user + system) of the program's whole process tree per frame, and the CPU
time of the X server per frame;

and the side jobs against the tools that do the same: MD5 of a file against
`openssl dgst -md5`, the update download against `curl -o`, the cache cleaner
against `rm -rf`. Prints min / median / max and the ratios; writes JSON.

--launcher-env sets (NAME=VALUE) or unsets (NAME) one variable for the
launcher in every figure, e.g. WEBKIT_DISABLE_COMPOSITING_MODE=1 to compare
the frame rate both ways.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

PAGE_WAIT_S = 60
FPS_WINDOW_S = 10  # the frame-rate game's measuring window (sim/pages/fps.html)
GROUPS = ("pages", "fps", "side-jobs")


def now_ms():
    return time.time() * 1000.0


class Sim:
    def __init__(self, build, extra=()):
        exe = os.path.join(build, "bin", "vex-platform-sim")
        self.proc = subprocess.Popen([exe, "--port", "0", "--bench", "--auto-login", "2", *extra],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = self.proc.stdout.readline().strip()
        self.base = "http://127.0.0.1:" + port

    def mark_fields(self):
        """Every mark's fields (name, page, t and whatever else it reports), decoded, in order."""
        with urllib.request.urlopen(self.base + "/__control/log", timeout=10) as r:
            lines = r.read().decode("utf-8", "replace").splitlines()
        out = []
        for line in lines:
            entry = json.loads(line)
            if entry.get("path") != "/__bench/mark":
                continue
            out.append({k: urllib.request.unquote(v)
                        for k, v in (p.split("=", 1) for p in entry.get("query", "").split("&") if "=" in p)})
        return out

    def marks(self):
        return [(q.get("name"), q.get("page", ""), float(q.get("t", 0))) for q in self.mark_fields()]

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def fresh_home():
    home = tempfile.mkdtemp(prefix="mrln-bench-home-")
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
               XDG_CONFIG_HOME=home + "/.config")
    for d in (".local/share", ".cache", ".config", "Desktop"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    return home, env


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(children.get(p, []))
    return tree


def pss_mib(pid):
    total = 0
    for p in descendants(pid):
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def main_thread_wakeups(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def end_tree(proc):
    tree = descendants(proc.pid)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(3)
    except subprocess.TimeoutExpired:
        pass
    for p in tree:
        try:
            os.kill(p, signal.SIGKILL)
        except OSError:
            pass
    if proc.poll() is None:
        proc.wait()


def wait_for(sim, predicate, seconds=PAGE_WAIT_S):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = predicate(sim.marks())
        if found is not None:
            return found
        time.sleep(0.02)
    return None


def first(marks, name, prefix, after=0.0):
    for n, page, t in marks:
        if n == name and page.startswith(prefix) and t >= after:
            return t
    return None


def apply_env(env, changes):
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value


def program_command(program, args, sim, home, size=None, window=(1280, 738)):
    """The command line that starts `program` on the simulator's login page;
    `size` is the bare host's view, `window` Chromium's window."""
    login = sim.base + "/mini/login.html"
    if program == "launcher":
        return [os.path.join(args.build, "bin", "mirelune-launcher")]
    if program == "bare host":
        return [os.path.join(args.build, "bench", "bare-host"), login] + (["%dx%d" % size] if size else [])
    return [args.chromium, "--app=" + login, "--user-data-dir=" + home + "/chromium",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-sandbox",
            "--window-size=%d,%d" % tuple(window)]


def one_run(program, args, build):
    sim = Sim(build)
    home, env = fresh_home()
    env["VEX_PLATFORM_URL"] = sim.base
    if program == "launcher":
        apply_env(env, args.launcher_env)
    cmd = program_command(program, args, sim, home)
    result = {}
    t0 = now_ms()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        loaded = wait_for(sim, lambda m: first(m, "load", "/mini/"))
        if loaded is None:
            return None
        result["start"] = loaded - t0
        handover = wait_for(sim, lambda m: first(m, "handover", "/mini/"))
        game = handover and wait_for(sim, lambda m: first(m, "load", "/game/play_gamecode", handover))
        if game is None:
            return None
        result["handover"] = game - handover
        if program == "launcher":
            wait_for(sim, lambda m: first(m, "load", "/vip/"), 20)
        time.sleep(5)
        result["memory"] = pss_mib(proc.pid)
        before = main_thread_wakeups(proc.pid)
        time.sleep(10)
        result["idle"] = main_thread_wakeups(proc.pid) - before
        return result
    finally:
        end_tree(proc)
        sim.stop()
        shutil.rmtree(home, ignore_errors=True)


def cpu_ticks(pids):
    """user + system clock ticks of each live process, threads included."""
    out = {}
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            out[p] = int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return out


def ticks_between(before, after):
    """CPU ticks spent between two samples; a process that started in between
    counts whole, one that ended in between is lost (none do on a running game)."""
    return sum(t - before.get(p, 0) for p, t in after.items())


def program_processes(pid, home):
    """The process tree of `pid` and the processes that left it but name the
    run's HOME (Chromium's crash handlers are handed to init)."""
    tree = set(descendants(pid))
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) not in tree:
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if home.encode() in f.read():
                        tree.add(int(entry))
            except OSError:
                pass
    return tree


def parent_of(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return 0


def x_server_pid():
    """The GUI bench's Xvfb: a child of the bench script that started us (or
    the shell it ran), the nearest one if benches run side by side."""
    ancestors = []
    p = os.getppid()
    while p > 1:
        ancestors.append(p)
        p = parent_of(p)
    servers = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as f:
                if f.read().strip() != "Xvfb":
                    continue
        except OSError:
            continue
        servers[parent_of(int(entry))] = int(entry)
    return next((servers[a] for a in ancestors if a in servers), None)


def fit_chromium_window(pid, size, frame):
    """Sizes Chromium's window to the view `size` plus its own `frame` (title
    bar), with the view where the launcher's is: at the top of the work area
    plus the launcher's 30-pixel title bar. The window manager keeps a new
    window inside the work area, so it is resized once it shows."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return False
    wid = found[-1]
    w, h = size[0] + frame[0], size[1] + frame[1]
    subprocess.run(["xdotool", "windowsize", "--sync", wid, str(w), str(h)], stderr=subprocess.DEVNULL, timeout=10)
    subprocess.run(["xdotool", "windowmove", wid, "0", str(30 - frame[1])], stderr=subprocess.DEVNULL, timeout=10)
    return True


def fps_run(program, args, size, frame):
    """One run of the frame-rate game: None when the page never reported,
    else its figures, the viewport it reported and the CPU time per frame of
    the program's process tree and of the X server over its measuring window.
    `size` is the view the bare host and Chromium get (None: their defaults),
    `frame` what Chromium's window adds around its view."""
    sim = Sim(args.build, ["--bench-fps"])
    home, env = fresh_home()
    env["VEX_PLATFORM_URL"] = sim.base
    if program != "chromium":
        env.pop("WEBKIT_DISABLE_COMPOSITING_MODE", None)  # WebKit's defaults
    if program == "launcher":
        apply_env(env, args.launcher_env)
    window = (size[0] + frame[0], size[1] + frame[1]) if size else (1280, 738)
    cmd = program_command(program, args, sim, home, size, window)
    xpid = x_server_pid()
    tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")

    def game_mark(name):
        return lambda marks: next((m for m in marks if m.get("name") == name
                                   and m.get("page", "").startswith("/game/")), None)

    def wait_mark(predicate, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            found = predicate(sim.mark_fields())
            if found is not None:
                return found
            time.sleep(0.05)
        return None

    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if program == "chromium" and size:
            # Resized within the warm-up, which starts with the first frame.
            if wait_mark(game_mark("load"), PAGE_WAIT_S) is None:
                return None
            if not fit_chromium_window(proc.pid, size, frame):
                print("  warning: Chromium's window was not found to size it", flush=True)
        start = wait_mark(game_mark("fps-start"), PAGE_WAIT_S)
        if start is None:
            return None
        tree0, x0, t0 = cpu_ticks(program_processes(proc.pid, home)), cpu_ticks([xpid] if xpid else []), time.time()
        done = wait_mark(game_mark("fps"), FPS_WINDOW_S + 30)
        tree1, x1, t1 = cpu_ticks(program_processes(proc.pid, home)), cpu_ticks([xpid] if xpid else []), time.time()
        if done is None:
            return None
        frames = int(done["frames"])
        result = {"viewport": "%sx%s" % (start["vw"], start["vh"]), "device_pixel_ratio": float(start["dpr"]),
                  "frames": frames, "window_ms": float(done["ms"]), "fps": float(done["fps"]),
                  "p50_ms": float(done["p50"]), "p95_ms": float(done["p95"]), "p99_ms": float(done["p99"]),
                  "max_ms": float(done["max"]), "cpu_window_ms": (t1 - t0) * 1000.0,
                  "processes": len(tree1)}
        if frames and t1 > t0:
            # CPU time is sampled from the first to the last mark seen, a few
            # tens of milliseconds off the page's own window: the rate over
            # that span times the page's time per frame.
            per_frame_ms = result["window_ms"] / frames
            wall_ms = result["cpu_window_ms"]
            result["cpu_ms_per_frame"] = ticks_between(tree0, tree1) * tick_ms / wall_ms * per_frame_ms
            if xpid:
                result["x_cpu_ms_per_frame"] = ticks_between(x0, x1) * tick_ms / wall_ms * per_frame_ms
        return result
    finally:
        end_tree(proc)
        sim.stop()
        shutil.rmtree(home, ignore_errors=True)


def viewport_of(result):
    w, h = result["viewport"].split("x")
    return int(w), int(h)


def fps_figure(args, programs):
    """The frame-rate runs, interleaved; the launcher's view size is the one
    the others are given. What Chromium's window adds around its view is
    learnt from what its page reports: a run at the wrong size is run again."""
    raw = {p: [] for p in programs}
    size = None
    frame = [0, 56]  # Debian's Chromium app window: a title bar, no side borders
    for run in range(args.runs):
        for p in programs:
            r = fps_run(p, args, size, frame)
            if r and p == "chromium" and size and viewport_of(r) != size:
                got = viewport_of(r)
                frame = [frame[0] + size[0] - got[0], frame[1] + size[1] - got[1]]
                print("run %d %-9s viewport %s, again with a frame of %dx%d" % (run + 1, p, r["viewport"], *frame),
                      flush=True)
                r = fps_run(p, args, size, frame)
            print("run %d %-9s %s" % (run + 1, p, r), flush=True)
            if not r:
                continue
            if p == "launcher" and size is None:
                size = viewport_of(r)
            if size and viewport_of(r) != size:
                print("  warning: %s showed the game at %s, not %dx%d" % (p, r["viewport"], *size), flush=True)
            raw[p].append(r)
    names = ("fps", "p50_ms", "p95_ms", "p99_ms", "cpu_ms_per_frame", "x_cpu_ms_per_frame")
    per = {p: {n: summary([r[n] for r in raw[p] if n in r]) for n in names} for p in programs}
    ratios = {}
    for other in programs[1:]:
        mine, theirs = per["launcher"], per[other]
        ratios["launcher/" + other] = {
            n: (mine[n]["median"] / theirs[n]["median"]
                if mine[n] and theirs[n] and theirs[n]["median"] else None)
            for n in ("fps", "cpu_ms_per_frame")}
    return {"viewport": "%dx%d" % size if size else None,
            "launcher_env": args.launcher_env, "window_s": FPS_WINDOW_S, "chromium_frame": frame,
            "programs": per, "ratios": ratios, "raw": raw}


def print_fps(fps):
    print("\nframe rate at %s, launcher environment %s" % (fps["viewport"], fps["launcher_env"] or "unchanged"))
    print("%-10s %26s   %-24s %14s %12s" % ("program", "fps min / median / max", "frame ms p50 / p95 / p99",
                                            "CPU ms/frame", "X ms/frame"))
    for p, s in fps["programs"].items():
        if not s["fps"]:
            print("%-10s %26s" % (p, "no data"))
            continue
        med = {n: s[n]["median"] if s[n] else None for n in s}

        def cell(name, width):
            return "%*.2f" % (width, med[name]) if med[name] is not None else "%*s" % (width, "-")

        print("%-10s %8.1f / %6.1f / %6.1f   %6.1f / %6.1f / %6.1f %s %s" % (
            p, s["fps"]["min"], med["fps"], s["fps"]["max"], med["p50_ms"], med["p95_ms"], med["p99_ms"],
            cell("cpu_ms_per_frame", 14), cell("x_cpu_ms_per_frame", 12)))
    for name, r in fps["ratios"].items():
        text = ["%s %.2fx" % (n, v) for n, v in r.items() if v is not None]
        print("%-20s %s" % (name, ", ".join(text) or "no data"))


def timed(cmd, env=None):
    """Wall time in ms and peak RSS in MiB of one command. The peak is the
    program's own high-water mark, read while it runs: the rusage of a child
    would count the Python process it was forked from."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak_kib = 0
    while True:
        try:
            with open("/proc/%d/status" % proc.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak_kib = max(peak_kib, int(line.split()[1]))
        except OSError:
            pass
        pid, status = os.waitpid(proc.pid, os.WNOHANG)
        if pid:
            break
        time.sleep(0.005)
    elapsed = (time.perf_counter() - start) * 1000.0
    proc.returncode = status
    return elapsed, peak_kib / 1024.0, status


def make_tree(root, folders=1000, files=100):
    for i in range(folders):
        d = os.path.join(root, "d%04d" % i)
        os.makedirs(d)
        for j in range(files):
            with open(os.path.join(d, "f%03d" % j), "wb") as f:
                f.write(b"x" * 64)


def update_log_says_complete(home, size):
    path = os.path.join(home, ".local/share/Vex/mrln/res/update.log")
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-16-le", "replace")
    except OSError:
        return False
    return ("Finish download,file size=%d" % size) in text


def side_jobs(args, runs):
    jobs = os.path.join(args.build, "bench", "side-jobs")
    work = tempfile.mkdtemp(prefix="mrln-bench-side-", dir=args.work)
    big = os.path.join(work, "build.bin")
    size = args.side_mib << 20
    with open(big, "wb") as f:
        chunk = os.urandom(1 << 20)
        for _ in range(args.side_mib):
            f.write(chunk)
    out = {}
    try:
        pairs = {"md5": [], "download": [], "clean": []}
        sim = Sim(args.build, ["--update-file", big, "--update-version", "9.9.9.9"])
        try:
            for _ in range(runs):
                ours = timed([jobs, "md5", big])
                theirs = timed(["openssl", "dgst", "-md5", big])
                pairs["md5"].append((ours, theirs))

                home, env = fresh_home()
                # The update log goes to the installed launcher's res folder.
                os.makedirs(os.path.join(home, ".local/share/Vex/mrln/res"))
                ours = timed([jobs, "download", sim.base], env)
                if not update_log_says_complete(home, size):
                    sys.exit("the download side job did not receive the whole build")
                shutil.rmtree(home, ignore_errors=True)
                target = os.path.join(work, "curl.bin")
                theirs = timed(["curl", "-s", "-o", target, sim.base + "/download/build.bin"])
                os.remove(target)
                pairs["download"].append((ours, theirs))

                tree = os.path.join(work, "tree")
                make_tree(tree)
                ours = timed([jobs, "clean", tree])
                shutil.rmtree(tree, ignore_errors=True)
                make_tree(tree)
                theirs = timed(["rm", "-rf", tree])
                pairs["clean"].append((ours, theirs))
        finally:
            sim.stop()
        for job, rows in pairs.items():
            out[job] = {
                "launcher_ms": [r[0][0] for r in rows],
                "tool_ms": [r[1][0] for r in rows],
                "launcher_peak_rss_mib": max(r[0][1] for r in rows),
                "tool_peak_rss_mib": max(r[1][1] for r in rows),
            }
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return out


def summary(values):
    return {"min": min(values), "median": statistics.median(values), "max": max(values)} if values else None


def parse_env_change(text):
    name, eq, value = text.partition("=")
    if not name:
        raise argparse.ArgumentTypeError("expected NAME=VALUE or NAME, got '%s'" % text)
    return name, (value if eq else None)


def parse_groups(text):
    groups = [g for g in text.split(",") if g]
    unknown = [g for g in groups if g not in GROUPS]
    if unknown or not groups:
        raise argparse.ArgumentTypeError("expected a comma-separated list of %s" % ", ".join(GROUPS))
    return groups


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--runs", type=int, default=6)
    ap.add_argument("--out", default=None)
    ap.add_argument("--chromium", default=shutil.which("chromium") or "")
    ap.add_argument("--side-mib", type=int, default=1024)
    ap.add_argument("--side-runs", type=int, default=3)
    ap.add_argument("--only", type=parse_groups, default=list(GROUPS),
                    help="figures to take: pages, fps, side-jobs (comma-separated; default all)")
    ap.add_argument("--no-fps", action="store_true")
    ap.add_argument("--no-side-jobs", action="store_true")
    ap.add_argument("--launcher-env", type=parse_env_change, action="append", default=[],
                    metavar="NAME[=VALUE]", help="set (or, without =, unset) a variable for the launcher")
    ap.add_argument("--work", default=None, help="folder for the side jobs' files (not a tmpfs)")
    args = ap.parse_args()
    args.launcher_env = dict(args.launcher_env)
    groups = [g for g in args.only if not (g == "fps" and args.no_fps)
              and not (g == "side-jobs" and args.no_side_jobs)]

    programs = ["launcher", "bare host"] + (["chromium"] if args.chromium else [])
    report = {"runs": args.runs, "launcher_env": args.launcher_env}
    figures = {}
    if "pages" in groups:
        raw = {p: [] for p in programs}
        for run in range(args.runs):
            for p in programs:
                r = one_run(p, args, args.build)
                print("run %d %-9s %s" % (run + 1, p, r), flush=True)
                if r:
                    raw[p].append(r)
        for name in ("start", "handover", "memory", "idle"):
            figures[name] = {p: summary([r[name] for r in raw[p]]) for p in programs}
        report.update(figures=figures, raw=raw)
    if "fps" in groups:
        report["fps"] = fps_figure(args, programs)
    if "side-jobs" in groups:
        report["side_jobs"] = side_jobs(args, args.side_runs)

    units = {"start": "ms", "handover": "ms", "memory": "MiB", "idle": "wake-ups"}
    if figures:
        print("\n%-9s %-10s %28s   %s" % ("figure", "program", "min / median / max", "ratio to bare host"))
    for name, per in figures.items():
        bare = per.get("bare host")
        for p in programs:
            s = per[p]
            if not s:
                print("%-9s %-10s %28s" % (name, p, "no data"))
                continue
            ratio = ""
            if bare and bare["median"] and p != "bare host":
                ratio = "%.2fx" % (s["median"] / bare["median"])
            print("%-9s %-10s %8.0f / %8.0f / %8.0f %-8s %s" % (name, p, s["min"], s["median"], s["max"],
                                                                 units[name], ratio))
    if "fps" in report:
        print_fps(report["fps"])
    if "side_jobs" in report:
        print("\nside job  launcher median ms   tool median ms   speed ratio (tool time / launcher time)"
              "   peak RSS MiB launcher / tool")
        for job, d in report["side_jobs"].items():
            ours, theirs = statistics.median(d["launcher_ms"]), statistics.median(d["tool_ms"])
            print("%-9s %18.0f %16.0f %10.2f %22.1f / %.1f" % (job, ours, theirs, theirs / ours,
                                                              d["launcher_peak_rss_mib"],
                                                              d["tool_peak_rss_mib"]))
    if args.out:
        with open(args.out, "w") as f:
            json.dump(report, f, indent=2)
        print("\nwritten to " + args.out)


if __name__ == "__main__":
    main()
