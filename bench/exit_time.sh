#!/usr/bin/env bash
# How long the program's process goes on after its window closes: starts the
# built program under a private Xvfb, waits for its window, presses Escape
# (the window's cancel button, Close) and times from the window's unmapping
# to the end of the process, over a few runs.
#   bench/exit_time.sh PROGRAM [RUNS]
set -euo pipefail
program="$1" runs="${2:-5}"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb "$work" || { echo "exit_time.sh: $xvfb_error" >&2; exit 1; }

now() { date +%s.%N; }
times=()
for _ in $(seq "$runs"); do
  (cd "$work" && exec "$program") >/dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 200); do
    window="$(xwininfo -root -tree 2>/dev/null | awk '/"ID3v2 Lumbrel": \("id3v2-lumbrel" / { print $1; exit }')"
    [[ -n "$window" ]] && xwininfo -id "$window" | grep -q IsViewable && break
    window=""
    sleep 0.05
  done
  [[ -n "$window" ]] || { echo "exit_time.sh: the window did not appear" >&2; kill "$pid"; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  while xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; do sleep 0.002; done
  closed=$(now)
  wait "$pid"
  ended=$(now)
  times+=("$(echo "$ended - $closed" | bc)")
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")"
printf '\nExit: the process ends %.1f ms after its window closes (median of %d runs)   target <= 200 ms: %s\n' \
  "$(echo "$median * 1000" | bc)" "$runs" "$( [[ $(echo "$median <= 0.2" | bc) == 1 ]] && echo met || echo MISSED)"
