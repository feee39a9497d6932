#!/usr/bin/env bash
# Remakes the README's screenshot from the real program: builds it, starts it
# under Xvfb in a folder of two small MP3 files, selects the tagged one with
# the mouse and saves the window as a PNG.
#   packaging/screenshot.sh [OUTPUT.png]      (default docs/screenshot.png)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(realpath -m "${1:-$root/docs/screenshot.png}")"
"$root/scripts/deps.sh" build screenshot
cmake -S "$root" -B "$root/build-screenshot" -DCMAKE_BUILD_TYPE=Release -DLUMBREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-screenshot" --parallel "$(nproc)" --target id3v2-lumbrel lumbrel-sample-files >/dev/null

# A fixed folder, so that the folder list looks the same on every run.
work=/tmp/lumbrel-screenshot
rm -rf "$work"
mkdir -m 700 "$work"
xvfb_pid=""
program_pid=""
cleanup() {
  if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The tagged file and an untagged one, written by the program's own library.
mkdir "$work/Music"
"$root/build-screenshot/packaging/lumbrel-sample-files" "$work/Music"

source "$root/scripts/xvfb.sh"
start_xvfb "$work" || { echo "screenshot.sh: $xvfb_error" >&2; exit 1; }

(cd "$work/Music" && exec "$root/build-screenshot/app/startup/id3v2-lumbrel") &
program_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --onlyvisible --classname id3v2-lumbrel 2>/dev/null | head -1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "screenshot.sh: the window did not appear" >&2; exit 1; }
sleep 1

# The file list's first row, at the window's design scale (740 pixels wide).
eval "$(xdotool getwindowgeometry --shell "$window")"
scale_x() { echo $(( $1 * WIDTH / 740 )); }
xdotool mousemove --window "$window" "$(scale_x 330)" "$(scale_x 28)" click 1
sleep 1
xdotool mousemove 1000 760
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "Wrote $output"
