#!/usr/bin/env bash
# Builds the benchmark command and runs it: each figure beside its floor,
# measured in the same run, and their ratio. Installs what is missing first.
# It needs about 2 GB free in TMPDIR (or /tmp) and a few minutes; it is not
# part of scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" build bench
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DLUMBREL_BUILD_TESTS=OFF \
  -DLUMBREL_BUILD_BENCH=ON
cmake --build "$root/build-bench" --parallel "$(nproc)" --target lumbrel_bench
exec "$root/build-bench/bench/lumbrel_bench" "$@"
