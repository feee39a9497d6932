#!/usr/bin/env bash
# Builds the benchmark command and runs it: each figure beside its floor,
# measured in the same run, and their ratio; then how soon the program's
# process ends after its window closes. Installs what is missing first.
# It needs about 2 GB free in TMPDIR (or /tmp) and a few minutes; it is not
# part of scripts/test.sh.
#   scripts/bench.sh                 every figure
#   scripts/bench.sh --read          the read alone
#   scripts/bench.sh --rewrite       the rewrites alone, of small tags and large ones
#   scripts/bench.sh --big-tag       the saves and removals of large tags alone
#   scripts/bench.sh --folder-list   the folder listing alone
#   scripts/bench.sh --key-under-churn   a key answered while a folder fills and empties
#   scripts/bench.sh --exit          the exit alone
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" build bench
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DLUMBREL_BUILD_TESTS=OFF \
  -DLUMBREL_BUILD_BENCH=ON
cmake --build "$root/build-bench" --parallel "$(nproc)" --target lumbrel_bench id3v2-lumbrel
if [[ "${1:-}" != --exit ]]; then
  "$root/build-bench/bench/lumbrel_bench" "$@"
fi
if [[ $# -eq 0 || "${1:-}" == --exit ]]; then
  "$root/bench/exit_time.sh" "$root/build-bench/app/startup/id3v2-lumbrel"
fi
