#!/usr/bin/env bash
# The GUI test bench: runs one command on a private X display that looks like
# a player's desktop, next to its own platform simulator.
#
#   tools/guibench/guibench.sh [--build DIR] [--screenshot FILE]
#                              [--screenshot-after SECONDS] [--size WxH] [--compositor]
#                              [--sim-arg ARG]... -- COMMAND...
#
# It starts Xvfb on a free display, openbox, a tint2 panel with a system tray
# at the bottom (so the work area is smaller than the screen), and
# DIR/bin/vex-platform-sim on a free port; it gives the command a fresh
# temporary HOME with XDG folders and a Desktop folder. The command sees:
#   DISPLAY, HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME,
#   XDG_RUNTIME_DIR, XDG_DESKTOP_DIR, WEBKIT_DISABLE_COMPOSITING_MODE=1,
#   VEX_PLATFORM_URL=http://127.0.0.1:<port>, VEX_SIM_PORT,
#   VEX_SIM_CONTROL=<url>/__control, VEX_SIM_REQUEST_LOG=<jsonl file>;
# DBUS_SESSION_BUS_ADDRESS is unset (no desktop session bus), AT_SPI_BUS_ADDRESS names a
# socket nobody listens on (no accessibility bus).
# With --screenshot, `import -window root FILE` runs SECONDS (default 5)
# after the command started, or when it ends if that comes first.
# --compositor also runs xcompmgr, so window opacity shows on screenshots.
# --sim-arg passes one more argument to the simulator (e.g. --auto-login=2).
# Afterwards it ends exactly the processes it started (by PID), removes the
# temporary home and exits with the command's exit code.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build"
shot=
shot_after=5
size=1280x800
compositor=0
sim_args=()

usage() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --screenshot) shot=$2; shift 2 ;;
    --screenshot-after) shot_after=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --compositor) compositor=1; shift ;;
    --sim-arg) sim_args+=("$2"); shift 2 ;;
    --) shift; break ;;
    -h|--help) usage ;;
    *) echo "guibench: unknown option $1" >&2; usage ;;
  esac
done
[ $# -gt 0 ] || usage
[ -x "$build/bin/vex-platform-sim" ] || { echo "guibench: $build/bin/vex-platform-sim is missing; build first" >&2; exit 2; }
case $shot in ''|/*) ;; *) shot="$PWD/$shot" ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/mrln-guibench-XXXXXX")
pids=()

# Ends what this script started, newest first, and waits for each.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to $1 tenths of a second for the command in the remaining arguments.
wait_for() {
  local tries=$1
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || return 1
    sleep 0.1
  done
}

# --- X server on a display it picks itself (-displayfd: no races) --------
# -r: no key repeat. A test's key press is a press and a release a moment
# apart; on a loaded machine that moment can outlast the repeat delay, and the
# server would add presses nobody made (the boss key hid and showed again).
Xvfb -displayfd 3 -screen 0 "${size}x24" -r -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 100 test -s "$work/display" || { echo "guibench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
wait_for 50 xdpyinfo || { echo "guibench: display $DISPLAY does not answer" >&2; exit 1; }

# --- a fresh home ---------------------------------------------------------
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_DESKTOP_DIR="$HOME/Desktop"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DESKTOP_DIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# GLib reads the desktop folder from user-dirs.dirs, not from the environment.
echo 'XDG_DESKTOP_DIR="$HOME/Desktop"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
unset WAYLAND_DISPLAY
# Not the desktop's session bus: its keyring and panels stay out of the tests;
# a test that needs a bus starts its own.
unset DBUS_SESSION_BUS_ADDRESS
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1
# No accessibility bus either: WebKit would otherwise ask the session bus for
# one, D-Bus would autolaunch a bus on the display and start the
# accessibility registry, and that registry (a daemon) keeps the output pipe
# of the test that started it open, so ctest waits for it for ever. Every
# accessibility client looks at this variable first; nothing listens there.
export AT_SPI_BUS_ADDRESS="unix:path=$work/no-accessibility-bus"
export WEBKIT_DISABLE_COMPOSITING_MODE=1

# --- window manager and panel --------------------------------------------
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || echo "guibench: openbox is slow to start" >&2
if [ $compositor = 1 ]; then
  xcompmgr >"$work/xcompmgr.log" 2>&1 &
  pids+=($!)
fi
tint2 -c "$here/tint2rc" >"$work/tint2.log" 2>&1 &
pids+=($!)
screen_h=${size#*x}
# The panel is ready once the window manager shrank the work area for it.
workarea_smaller() {
  local h
  h=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *[0-9]*, *[0-9]*, *[0-9]*, *\([0-9]*\).*/\1/p')
  [ -n "$h" ] && [ "$h" -lt "$screen_h" ]
}
wait_for 100 workarea_smaller || echo "guibench: the panel did not reserve its space" >&2

# --- the platform simulator ---------------------------------------------
export VEX_SIM_REQUEST_LOG="$work/sim-requests.jsonl"
"$build/bin/vex-platform-sim" --port 0 --request-log "$VEX_SIM_REQUEST_LOG" ${sim_args[@]+"${sim_args[@]}"} >"$work/sim.out" 2>"$work/sim.log" &
pids+=($!)
wait_for 100 test -s "$work/sim.out" || { echo "guibench: the simulator did not start" >&2; cat "$work/sim.log" >&2; exit 1; }
export VEX_SIM_PORT=$(head -1 "$work/sim.out")
export VEX_PLATFORM_URL="http://127.0.0.1:$VEX_SIM_PORT"
export VEX_SIM_CONTROL="$VEX_PLATFORM_URL/__control"

# --- the command ------------------------------------------------------------
set +e
"$@" &
cmd=$!
pids+=($cmd)
if [ -n "$shot" ]; then
  waited=0
  limit=$(awk -v s="$shot_after" 'BEGIN { printf "%d", s * 10 }')
  while [ $waited -lt "$limit" ] && kill -0 "$cmd" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
  done
  import -window root "$shot" && echo "guibench: screenshot $shot" >&2
fi
wait "$cmd"
status=$?
unset 'pids[${#pids[@]}-1]'
set -e
exit $status
