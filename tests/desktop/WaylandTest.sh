#!/usr/bin/env bash
# The program on Wayland, through Qt's Wayland platform, under weston:
#   WaylandTest.sh PROGRAM PROJECT_ROOT headless
#     weston's headless backend: the program starts on a file, and tells
#     the compositor its title, its application id (by which the desktop
#     finds its icon and launcher entry) and a fixed size, and draws.
#   WaylandTest.sh PROGRAM PROJECT_ROOT keys
#     weston's X11 backend inside Xvfb: keys typed by xdotool reach the
#     program through weston; a comment typed and saved by the keyboard
#     alone is what mutagen then reads in the file.
set -euo pipefail
program="$1" root="$2" mode="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"

command -v weston >/dev/null || skip "weston is missing (scripts/deps.sh test installs it)"
/usr/bin/python3 -c "import mutagen" 2>/dev/null || skip "python3-mutagen is missing (scripts/deps.sh test installs it)"
make_work
make_song "$work/music/song.mp3"

# Starts weston with the backend on a socket of its own and waits up to ten
# seconds for the socket; skips, with weston's last words, when it fails.
start_weston() {
  weston --backend="$1" --socket=lumbrel-wayland --idle-time=0 --width=1024 --height=768 \
    >"$work/weston.log" 2>&1 &
  started_pids+=($!)
  for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/lumbrel-wayland" ]] && return; sleep 0.1; done
  skip "weston's $1 did not start: $(tail -1 "$work/weston.log")"
}

# The program on the Wayland display, on the song, its messages kept.
start_program() {
  (cd "$work/music" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lumbrel-wayland "$@" \
    "$program" song.mp3) >"$work/program.log" 2>&1 &
  started_pids+=($!)
  program_pid=$!
}

if [[ "$mode" == headless ]]; then
  start_weston headless-backend.so
  # WAYLAND_DEBUG writes every request the program makes of the compositor.
  start_program WAYLAND_DEBUG=1
  log="$work/program.log"
  for _ in $(seq 100); do grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" && break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null || { grep -v '^\[' "$log" >&2; fail "the program ended under weston"; }
  grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" || fail "the program drew nothing within ten seconds"
  grep -q 'xdg_toplevel@[0-9]*\.set_title("ID3v2 Lumbrel")' "$log" || fail "no title ID3v2 Lumbrel was set"
  grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org.lumbrel.ID3v2Lumbrel")' "$log" ||
    fail "the application id is not org.lumbrel.ID3v2Lumbrel"
  min="$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_min_size(\([0-9]*, [0-9]*\)).*/\1/p' "$log" | tail -1)"
  max="$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_max_size(\([0-9]*, [0-9]*\)).*/\1/p' "$log" | tail -1)"
  [[ -n "$min" && "$min" == "$max" && "$min" != "0, 0" ]] || fail "the size is not fixed: at least $min, at most $max"
  width="${min%%,*}" height="${min##* }"
  # The design's 740 x 523, scaled as a whole.
  (( width * 523 - height * 740 < 740 && height * 740 - width * 523 < 740 )) ||
    fail "the size $width x $height is not the design's 740 x 523 scaled"
  echo "on weston (headless): drawn, titled, application id org.lumbrel.ID3v2Lumbrel, fixed at $width x $height"
  exit 0
fi

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh test installs it)"
done
source "$root/scripts/xvfb.sh"
start_xvfb "$work" || skip "no X server can be had here ($xvfb_error)"
start_weston x11-backend.so
start_program
weston_window=""
for _ in $(seq 100); do
  weston_window="$(xdotool search --classname '^weston-' 2>/dev/null | head -1 || true)"
  [[ -n "$weston_window" ]] && break
  sleep 0.1
done
[[ -n "$weston_window" ]] || skip "weston's window did not appear on Xvfb"
# The program's window is up once its file is shown; weston gives a new
# window the keyboard.
sleep 2
kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended under weston"; }
xdotool windowfocus --sync "$weston_window"
# From Close, where the focus is at the start, back over Remove and Save to
# the comment box; typed there, then Tab to Save and Space presses it.
xdotool key --delay 50 shift+Tab shift+Tab shift+Tab
xdotool type --delay 30 "Typed on Wayland"
xdotool key --delay 50 Tab space
comment=""
for _ in $(seq 50); do
  comment="$(/usr/bin/python3 -c '
import sys
from mutagen.id3 import ID3
print("".join(c.text[0] for c in ID3(sys.argv[1]).getall("COMM") if c.desc == ""))' "$work/music/song.mp3")"
  [[ "$comment" == "Typed on Wayland" ]] && break
  sleep 0.1
done
[[ "$comment" == "Typed on Wayland" ]] || fail "the saved comment is '$comment', not the one typed"
echo "on weston (X11 backend in Xvfb): a comment typed and saved by the keyboard, read back by mutagen"
