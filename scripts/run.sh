#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher against the local
# platform simulator. On a machine without a display the launcher runs inside
# the GUI bench (Xvfb with a window manager and a tray panel) and a screenshot
# is written to build/run-screenshot.png; there the login page logs in and
# enters server 2 by itself, so the screenshot shows the game.
# VEX_SIM_AUTO_LOGIN=N makes the login page do that on a display too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/install-deps.sh
# Only what the run needs; the build tree stays configured as the tests left it.
cmake -S "$root" -B "$root/build" -G Ninja -DMRLN_WERROR=ON >/dev/null
ninja -C "$root/build" mirelune-launcher vex-platform-sim

if [ -n "${DISPLAY:-}" ]; then
  # The simulator prints its port first; 18790 (the build's default address)
  # unless VEX_SIM_PORT says otherwise, or a free one when that is taken.
  out=$(mktemp)
  sim=
  cleanup() {
    [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
    rm -f "$out"
  }
  trap cleanup EXIT
  start_sim() {
    : >"$out"
    "$root/build/bin/vex-platform-sim" --port "$1" ${VEX_SIM_AUTO_LOGIN:+--auto-login "$VEX_SIM_AUTO_LOGIN"} >"$out" &
    sim=$!
    for _ in $(seq 50); do
      [ -s "$out" ] && return 0
      kill -0 "$sim" 2>/dev/null || { sim=; return 1; }
      sleep 0.1
    done
    return 1
  }
  start_sim "${VEX_SIM_PORT:-18790}" || start_sim 0 || { echo "run.sh: the simulator did not start" >&2; exit 1; }
  port=$(head -1 "$out")
  echo "run.sh: platform simulator on http://127.0.0.1:$port" >&2
  VEX_PLATFORM_URL="http://127.0.0.1:$port" "$root/build/bin/mirelune-launcher" "$@"
else
  exec tools/guibench/guibench.sh --build "$root/build" --sim-arg "--auto-login=${VEX_SIM_AUTO_LOGIN:-2}" --screenshot-after 15 \
    --screenshot "$root/build/run-screenshot.png" -- "$root/build/bin/mirelune-launcher" "$@"
fi
