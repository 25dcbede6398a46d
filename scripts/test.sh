#!/usr/bin/env bash
# The whole test suite on a fresh Debian 12 machine: installs what is missing,
# builds, runs the unit tests, runs the GUI tests inside GUI benches (Xvfb,
# window manager, tray panel, platform simulator), then does it all again in
# an AddressSanitizer + UndefinedBehaviorSanitizer build. At the end it prints
# how long each phase took.
# MRLN_SKIP_ASAN=1 skips the sanitizer pass (quicker local runs).
# MRLN_GUI_SHARDS=N runs the GUI tests in N benches side by side (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

phases=()
# phase NAME COMMAND...: runs the command and notes how long it took.
phase() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  phases+=("$(printf '%-28s %5d s' "$name" $((SECONDS - start)))")
}
report() {
  echo "== time per phase"
  printf '%s\n' "${phases[@]}"
  printf '%-28s %5d s\n' total "$SECONDS"
}
trap report EXIT

# The GUI tests, split by test number over shards that each have a bench of
# their own: most of a GUI test's time is waiting for windows and pages, so
# two benches share two cores well. Each shard's output is shown as a whole.
run_gui_tests() {
  local dir=$1 shards=${MRLN_GUI_SHARDS:-2} logs i status=0
  logs=$(mktemp -d)
  local pids=()
  for ((i = 1; i <= shards; i++)); do
    tools/guibench/guibench.sh --build "$dir" -- \
      ctest --test-dir "$dir" --output-on-failure -L gui -I "$i,,$shards" >"$logs/$i" 2>&1 &
    pids+=($!)
  done
  for ((i = 1; i <= shards; i++)); do
    wait "${pids[i - 1]}" || status=1
    echo "== GUI shard $i of $shards"
    cat "$logs/$i"
  done
  rm -rf "$logs"
  return $status
}

run_suite() {
  local dir=$1 pass=$2
  phase "$pass: build" ./scripts/build.sh "$dir" "${@:3}"
  phase "$pass: unit tests" bash -c "cd '$dir' && ctest --output-on-failure -j2 -L unit"
  # Real input on a real window manager: the GUI tests wait for what they
  # expect with generous deadlines, so each runs once.
  phase "$pass: GUI tests" run_gui_tests "$dir"
}

phase "packages" ./scripts/install-deps.sh
run_suite "$root/build" normal
if [ "${MRLN_SKIP_ASAN:-0}" != 1 ]; then
  # Leak checking is off: GTK and WebKit keep process-lifetime caches that
  # LeakSanitizer would report as leaks of ours.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-asan" sanitizers -DMRLN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
fi
