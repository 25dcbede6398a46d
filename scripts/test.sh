#!/usr/bin/env bash
# The whole test suite on a fresh Debian 12 machine: installs what is missing,
# builds, runs the unit tests, runs the GUI tests inside the GUI bench (Xvfb,
# window manager, tray panel, platform simulator), then does it all again in
# an AddressSanitizer + UndefinedBehaviorSanitizer build.
# MRLN_SKIP_ASAN=1 skips the sanitizer pass (quicker local runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

./scripts/install-deps.sh

run_suite() {
  local dir=$1
  ./scripts/build.sh "$dir" "${@:2}"
  (cd "$dir" && ctest --output-on-failure -j2 -L unit)
  if [ -x tools/guibench/guibench.sh ]; then
    # Real input on a real window manager: the GUI tests wait for what they
    # expect with generous deadlines, so each runs once.
    tools/guibench/guibench.sh --build "$dir" -- \
      ctest --test-dir "$dir" --output-on-failure -L gui
  fi
}

run_suite "$root/build"
if [ "${MRLN_SKIP_ASAN:-0}" != 1 ]; then
  # Leak checking is off: GTK and WebKit keep process-lifetime caches that
  # LeakSanitizer would report as leaks of ours.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-asan" -DMRLN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
fi
