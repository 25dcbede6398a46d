#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher against the local
# platform simulator. On a machine without a display the launcher runs inside
# the GUI bench (Xvfb with a window manager and a tray panel) and a screenshot
# is written to build/run-screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/install-deps.sh
./scripts/build.sh "$root/build" -DMRLN_BUILD_TESTS=OFF

if [ -n "${DISPLAY:-}" ]; then
  port=${VEX_SIM_PORT:-18790}
  "$root/build/bin/vex-platform-sim" --port "$port" &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true' EXIT
  sleep 0.5
  VEX_PLATFORM_URL="http://127.0.0.1:$port" "$root/build/bin/mirelune-launcher" "$@"
else
  exec tools/guibench/guibench.sh --build "$root/build" --screenshot-after 15 \
    --screenshot "$root/build/run-screenshot.png" -- "$root/build/bin/mirelune-launcher" "$@"
fi
