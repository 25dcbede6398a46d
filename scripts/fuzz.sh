#!/usr/bin/env bash
# Fuzz campaigns with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Usage: scripts/fuzz.sh [RUNS] [TARGET...]
# RUNS defaults to 10,000,000 per target; TARGET defaults to all of them.
# Each target starts from its committed corpus (tests/fuzz/corpus/TARGET) and
# works on a copy in build-fuzz/corpus; with MRLN_FUZZ_MERGE=1 the inputs that
# found new paths are merged back into the committed corpus, which the normal
# test suite replays. A crashing input is saved as build-fuzz/crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/install-deps.sh

runs=${1:-10000000}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini hotkey gsurl version_answer zip_name zip_archive)

dir="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$dir" -G Ninja -DMRLN_FUZZ=ON -DMRLN_SANITIZE=ON \
  -DMRLN_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$dir" -j "${MRLN_JOBS:-2}" fuzzers

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  work="$dir/corpus/$t"
  mkdir -p "$work"
  cp -n "$root/tests/fuzz/corpus/$t/"* "$work/" 2>/dev/null || true
  log="$dir/fuzz-$t.log"
  start=$(date +%s)
  if (cd "$dir" && "$dir/fuzz/fuzz_$t" -runs="$runs" -max_len=8192 -print_final_stats=1 "$work") >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  secs=$(($(date +%s) - start))
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  printf '%-16s %s  %s runs in %s s, %s runs/s  (log: %s)\n' "$t" "$result" "$done_runs" "$secs" "$rate" "$log"
  if [ "${MRLN_FUZZ_MERGE:-0}" = 1 ] && [ "$result" = ok ]; then
    "$dir/fuzz/fuzz_$t" -merge=1 -max_len=8192 "$root/tests/fuzz/corpus/$t" "$work" >/dev/null 2>&1
  fi
done
exit $status
