#!/usr/bin/env bash
# The program on Wayland, through Qt's Wayland platform, under weston:
#   WaylandTest.sh PROGRAM PROJECT_ROOT headless
#     weston's headless backend: the program starts on a file, and tells
#     the compositor its title, its application id (by which the desktop
#     finds its icon and launcher entry) and a fixed size, and draws.
#   WaylandTest.sh PROGRAM PROJECT_ROOT keys
#     weston's X11 backend inside Xvfb: keys typed by xdotool reach the
#     program through weston, each sent once the accessibility bus (in a
#     D-Bus session of the test's own) says the focus is where it must be;
#     a comment typed and saved by the keyboard alone is what mutagen then
#     reads in the file.
set -euo pipefail
program="$1" root="$2" mode="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"

command -v weston >/dev/null || skip "weston is missing (scripts/deps.sh test installs it)"
/usr/bin/python3 -c "import mutagen" 2>/dev/null || skip "python3-mutagen is missing (scripts/deps.sh test installs it)"
make_work
make_song "$work/music/song.mp3"

# Starts weston with the backend on a socket of its own and waits for the
# socket while weston runs (a minute at most: a busy machine is slow to
# start it); skips, with weston's last words, when it ended without one.
# No key repeat: on a busy machine a key's release can reach the program
# after the repeat delay, and the program would type the key twice.
start_weston() {
  printf '[keyboard]\nrepeat-rate=0\n' >"$work/weston.ini"
  weston --backend="$1" --socket=lumbrel-wayland --idle-time=0 --width=1024 --height=768 \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  local weston_pid=$!
  started_pids+=("$weston_pid")
  for _ in $(seq 600); do
    [[ -S "$XDG_RUNTIME_DIR/lumbrel-wayland" ]] && return
    kill -0 "$weston_pid" 2>/dev/null || skip "weston's $1 did not start: $(tail -1 "$work/weston.log")"
    sleep 0.1
  done
  fail "weston's $1 made no socket within a minute: $(tail -1 "$work/weston.log")"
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
  for _ in $(seq 600); do
    grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null || { grep -v '^\[' "$log" >&2; fail "the program ended under weston"; }
  grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" || fail "the program drew nothing within a minute"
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

for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh test installs it)"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is missing (scripts/deps.sh test installs it)"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is missing (scripts/deps.sh test installs it)"
source "$root/scripts/xvfb.sh"
start_xvfb "$work" || skip "no X server can be had here ($xvfb_error)"
start_weston x11-backend.so
weston_window=""
for _ in $(seq 600); do
  weston_window="$(xdotool search --classname '^weston-' 2>/dev/null | head -1 || true)"
  [[ -n "$weston_window" ]] && break
  sleep 0.1
done
[[ -n "$weston_window" ]] || skip "weston's window did not appear on Xvfb within a minute"
# Keys typed on Xvfb go to the window with its focus: there is no window
# manager to give it. Weston hands them to the program's window, and the
# script sends each only once the accessibility bus says where the focus is.
xdotool windowfocus --sync "$weston_window"
typed=0
(cd "$work/music" && dbus-run-session -- env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lumbrel-wayland \
  /usr/bin/python3 "$here/type_with_atspi.py" "$program" "$work/music/song.mp3" "Typed on Wayland") \
  >"$work/typing.log" 2>&1 || typed=$?
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' "$work/typing.log" >&2 || true
(( typed == 0 )) || { cat "$work/weston.log" >&2; fail "a comment typed and saved by the keyboard (above)"; }
echo "on weston (X11 backend in Xvfb): a comment typed and saved by the keyboard, read back by mutagen"
