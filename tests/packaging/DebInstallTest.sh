#!/usr/bin/env bash
# Installs the package that DebTest.sh built with `apt-get install ./file.deb`,
# as a user would, starts the installed program through its desktop entry
# under Xvfb and waits for its window, then removes the package and whatever
# the install brought in, so the machine is left as it was. Root only, and
# only with LUMBREL_TEST_INSTALL=1 in the environment.
#   DebInstallTest.sh DEB_FOLDER APP_ID
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/../../scripts/xvfb.sh"
folder="$1" app_id="$2"

# It changes the machine's package list for a while, so it runs only when asked.
[[ "${LUMBREL_TEST_INSTALL:-}" == 1 ]] \
  || skip "installs the package system-wide; set LUMBREL_TEST_INSTALL=1 to run it"
[[ $(id -u) -eq 0 ]] || skip "needs root: installs and removes the id3v2-lumbrel package with apt-get"
command -v apt-get >/dev/null || skip "no apt-get on this machine"
debs=("$folder"/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no single .deb in $folder (DebTest.sh makes it)"
installed_packages() {
  dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 == "installed" { print $2 }' | sort
}
package_status() { dpkg-query -W -f='${db:Status-Status}' id3v2-lumbrel 2>/dev/null || true; }
[[ "$(package_status)" != installed ]] \
  || skip "id3v2-lumbrel is installed on this machine already; the test leaves it alone"

work="$(mktemp -d)"
chmod 755 "$work"
# apt reads a local package as its unprivileged user, so it gets a readable copy.
deb="$work/$(basename "${debs[0]}")"
install -m 644 "${debs[0]}" "$deb"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
installed_packages >"$work/before"

program_pid=""
xvfb_pid=""
remove_package() {
  # What the install brought in: packages new since, that apt marked as
  # installed only to satisfy a dependency.
  installed_packages >"$work/after"
  local brought_in
  brought_in=($(comm -13 "$work/before" "$work/after" | grep -Fxf <(apt-mark showauto) || true))
  "${apt[@]}" purge id3v2-lumbrel "${brought_in[@]}" >"$work/remove.log" 2>&1
}
cleanup() {
  if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [[ "$(package_status)" == installed ]]; then remove_package || cat "$work/remove.log" >&2; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A timeout's TERM still removes the package.
trap 'exit 1' INT TERM

"${apt[@]}" install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install $deb failed"; }
[[ "$(package_status)" == installed ]] || fail "apt-get install left id3v2-lumbrel not installed"
[[ -x /usr/bin/id3v2-lumbrel ]] || fail "the package installed no /usr/bin/id3v2-lumbrel"
desktop="/usr/share/applications/$app_id.desktop"
[[ -f "$desktop" ]] || fail "the package installed no $desktop"
echo "installed $(basename "$deb")"

started=yes
if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  started="no X server can be had here (Xvfb or xwininfo is missing)"
else
  start_xvfb "$work" || started="no X server can be had here ($xvfb_error)"
fi

if [[ "$started" == yes ]]; then
  # Started as a launcher would: the entry's Exec, found on the PATH, in an
  # empty folder, on the X server rather than any platform the tests set;
  # started without a file, its %f stands for nothing.
  exec_line="$(desktop_value "$desktop" Exec)"
  exec_line="${exec_line// %f/}"
  mkdir "$work/folder"
  (cd "$work/folder" && exec env -u QT_QPA_PLATFORM PATH=/usr/bin:/bin $exec_line) >"$work/program.log" 2>&1 &
  program_pid=$!
  # The program's top-level window carries its class; Qt's hidden helper
  # windows may carry the title too.
  window=""
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the installed program ended before its window appeared"; }
    window="$(xwininfo -root -tree 2>/dev/null \
      | awk '/"ID3v2 Lumbrel": \("id3v2-lumbrel" / { print $1; exit }')"
    if [[ -n "$window" ]] && xwininfo -id "$window" | grep -q "Map State: IsViewable"; then
      break
    fi
    window=""
    sleep 0.1
  done
  [[ -n "$window" ]] || { cat "$work/program.log"; fail "no window titled 'ID3v2 Lumbrel' appeared within 20 seconds"; }
  echo "the installed program shows its window 'ID3v2 Lumbrel' ($(xwininfo -id "$window" | awk '/geometry/ { print $2 }'))"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
fi

remove_package || { cat "$work/remove.log"; fail "apt-get purge id3v2-lumbrel failed"; }
[[ "$(package_status)" != installed && ! -e /usr/bin/id3v2-lumbrel && ! -e "$desktop" ]] \
  || fail "the package is still installed after apt-get purge"
changed="$(installed_packages | diff "$work/before" - || true)"
[[ -z "$changed" ]] || fail "the installed packages differ from before the test: $changed"
echo "removed the package; the installed packages are as before"
[[ "$started" == yes ]] || skip "installed and removed the package, but did not start it: $started"
