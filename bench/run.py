#!/usr/bin/env python3
"""Benchmarks of the launcher beside a bare GTK + WebKit host and Chromium.

Runs on an X display (scripts/bench.sh puts it in the GUI bench) with a Release
build:

    bench/run.py --build DIR [--runs N] [--out FILE] [--side-mib M] [--no-side-jobs]

Every run gets its own simulator (with --bench: pages report their marks to
its request log, animation frames are off) and a fresh HOME, and the programs
take turns run by run. Figures:

  start     process start -> the login page's load event
  handover  the click that enters a server -> the game page's load event
  memory    PSS of the process tree 5 s after the last page (the launcher
            holds the game and the chat page, the others the game page)
  idle      voluntary context switches of the main thread in 10 s on the
            game page

and the side jobs against the tools that do the same: MD5 of a file against
`openssl dgst -md5`, the update download against `curl -o`, the cache cleaner
against `rm -rf`. Prints min / median / max and the ratios; writes JSON.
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


def now_ms():
    return time.time() * 1000.0


class Sim:
    def __init__(self, build, extra=()):
        exe = os.path.join(build, "bin", "vex-platform-sim")
        self.proc = subprocess.Popen([exe, "--port", "0", "--bench", "--auto-login", "2", *extra],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = self.proc.stdout.readline().strip()
        self.base = "http://127.0.0.1:" + port

    def marks(self):
        with urllib.request.urlopen(self.base + "/__control/log", timeout=10) as r:
            lines = r.read().decode("utf-8", "replace").splitlines()
        out = []
        for line in lines:
            entry = json.loads(line)
            if entry.get("path") != "/__bench/mark":
                continue
            q = dict(p.split("=", 1) for p in entry.get("query", "").split("&") if "=" in p)
            out.append((q.get("name"), urllib.request.unquote(q.get("page", "")), float(q.get("t", 0))))
        return out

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


def one_run(program, args, build):
    sim = Sim(build)
    home, env = fresh_home()
    env["VEX_PLATFORM_URL"] = sim.base
    login = sim.base + "/mini/login.html"
    if program == "launcher":
        cmd = [os.path.join(build, "bin", "mirelune-launcher")]
    elif program == "bare host":
        cmd = [os.path.join(build, "bench", "bare-host"), login]
    else:
        cmd = [args.chromium, "--app=" + login, "--user-data-dir=" + home + "/chromium",
               "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-sandbox", "--window-size=1280,738"]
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--runs", type=int, default=6)
    ap.add_argument("--out", default=None)
    ap.add_argument("--chromium", default=shutil.which("chromium") or "")
    ap.add_argument("--side-mib", type=int, default=1024)
    ap.add_argument("--side-runs", type=int, default=3)
    ap.add_argument("--no-side-jobs", action="store_true")
    ap.add_argument("--work", default=None, help="folder for the side jobs' files (not a tmpfs)")
    args = ap.parse_args()

    programs = ["launcher", "bare host"] + (["chromium"] if args.chromium else [])
    raw = {p: [] for p in programs}
    for run in range(args.runs):
        for p in programs:
            r = one_run(p, args, args.build)
            print("run %d %-9s %s" % (run + 1, p, r), flush=True)
            if r:
                raw[p].append(r)

    figures = {}
    for name in ("start", "handover", "memory", "idle"):
        figures[name] = {p: summary([r[name] for r in raw[p]]) for p in programs}
    report = {"runs": args.runs, "figures": figures, "raw": raw}
    if not args.no_side_jobs:
        report["side_jobs"] = side_jobs(args, args.side_runs)

    units = {"start": "ms", "handover": "ms", "memory": "MiB", "idle": "wake-ups"}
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
