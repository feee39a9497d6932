#!/usr/bin/env bash
# Reads the program's window as a screen reader does: the program on a
# tagged file under Xvfb, its accessibility bus and registry started by a
# D-Bus session of the test's own, read by read_with_atspi.py through
# pyatspi.
#   AtSpiTest.sh PROGRAM PROJECT_ROOT
set -euo pipefail
program="$1" root="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"

for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh test installs it)"
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is missing (scripts/deps.sh test installs it)"
/usr/bin/python3 -c "import pyatspi, mutagen" 2>/dev/null ||
  skip "python3-pyatspi or python3-mutagen is missing (scripts/deps.sh test installs them)"

make_work
source "$root/scripts/xvfb.sh"
start_xvfb "$work" || skip "no X server can be had here ($xvfb_error)"
make_song "$work/music/song.mp3"

dbus-run-session -- /usr/bin/python3 "$here/read_with_atspi.py" "$program" "$work/music/song.mp3" \
  2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' >&2) ||
  fail "the window as a screen reader reads it (above)"
echo "read through AT-SPI: roles, names, values and Tab's focus events as expected"
