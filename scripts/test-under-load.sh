#!/usr/bin/env bash
# Runs the test command while the machine is kept busy, to show that no test
# fails for the machine's load:
#   scripts/test-under-load.sh [--runs N] [COMMAND [ARG...]]
# COMMAND is scripts/test.sh unless given (say, ctest on a build folder that
# is built already). It runs N times in a row (1 unless given), each run's
# time and the load average printed after it; the first run that fails ends
# the script with its exit code.
# The load: a busy loop on every core twice over, and a writer that fills
# the page cache with a large file (a quarter of the memory, at most 8 GiB),
# removes it and writes it again. Both are stopped when the script ends, and
# the file goes with them.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1
if [[ "${1:-}" == --runs ]]; then
  runs="$2"
  shift 2
fi
(( $# > 0 )) || set -- scripts/test.sh

fill="$(mktemp -d "${TMPDIR:-/tmp}/lumbrel-load.XXXXXX")"
load_pids=()
stop_load() {
  local pid
  # Each was started as the leader of a process group of its own: the
  # group goes, with the writer's dd.
  for pid in "${load_pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$fill"
}
trap stop_load EXIT
# Stopped from outside, it still stops its load.
trap 'exit 130' INT
trap 'exit 143' TERM

hogs=$(( 2 * $(nproc) ))
for _ in $(seq "$hogs"); do
  setsid bash -c 'while :; do :; done' &
  load_pids+=($!)
done
memory_mb=$(( $(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) / 1024 ))
fill_mb=$(( memory_mb / 4 < 8192 ? memory_mb / 4 : 8192 ))
setsid bash -c 'while :; do dd if=/dev/zero of="$1/fill" bs=1M count="$2" status=none; rm -f "$1/fill"; done' \
  writer "$fill" "$fill_mb" &
load_pids+=($!)
echo "load: $hogs busy loops on $(nproc) cores, a writer of $fill_mb MiB at a time in $fill"

for run in $(seq "$runs"); do
  started=$SECONDS
  status=0
  "$@" || status=$?
  echo "run $run of $runs: exit $status after $(( SECONDS - started )) s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  (( status == 0 )) || exit "$status"
done
