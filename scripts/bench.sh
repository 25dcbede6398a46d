#!/usr/bin/env bash
# Benchmarks: builds Release (build-release/), then runs bench/run.py in the
# GUI bench: the launcher beside a bare GTK + WebKit host and Debian's
# Chromium on the same simulated pages (load times, memory, idle wake-ups,
# the frame rate of a canvas game), and the side jobs beside the tools
# that do the same work. Prints the figures, writes build-release/bench.json.
# Arguments go to bench/run.py (e.g. --runs 6, --no-side-jobs; --only fps --runs 3
# for the frame rate alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/install-deps.sh
if ! command -v chromium >/dev/null; then
  SUDO=
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends chromium
fi
# Warnings stay warnings here: GCC 12 at -O3 reports overlapping copies inside
# std::string's operator+ that cannot happen (a known false -Wrestrict).
./scripts/build.sh "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DMRLN_BUILD_TESTS=OFF -DMRLN_WERROR=OFF
tools/guibench/guibench.sh --build "$root/build-release" -- \
  python3 "$root/bench/run.py" --build "$root/build-release" --out "$root/build-release/bench.json" \
  --work "$root/build-release" "$@"
