#!/usr/bin/env bash
# Builds the Debian package with `cpack -G DEB` and checks its control data
# and contents. Its dependencies come from dpkg-shlibdeps, so they must name
# the Qt 6 libraries the program links. The package is left in OUT_FOLDER for
# DebInstallTest.sh.
#   DebTest.sh CPACK BUILD_FOLDER OUT_FOLDER VERSION APP_ID ICON_SIZES...
set -euo pipefail
source "$(dirname "$0")/common.sh"
cpack="$1" build="$2" out="$3" version="$4" app_id="$5"
shift 5
sizes=("$@")

command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps is missing (scripts/deps.sh package installs dpkg-dev)"
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
echo "built $deb"

[[ "$(dpkg-deb -f "$deb" Package)" == id3v2-lumbrel ]] || fail "Package is not id3v2-lumbrel"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "Version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$(dpkg-deb -f "$deb" Recommends)" == qt6-wayland ]] || fail "Recommends does not name qt6-wayland"
echo "Depends: $depends"
IFS=, read -ra entries <<<"$depends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  # A whole package name, with the least version that dpkg-shlibdeps gives it.
  found=no
  for entry in "${entries[@]}"; do
    [[ "${entry# }" == "$library (>= "*")" ]] && found=yes
  done
  [[ $found == yes ]] || fail "Depends does not name $library with a version"
done

contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
expected=(./usr/bin/id3v2-lumbrel
  ./usr/share/applications/$app_id.desktop
  ./usr/share/metainfo/$app_id.metainfo.xml)
for size in "${sizes[@]}"; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  grep -Fxq "$path" <<<"$contents" || fail "the package holds no $path"
done
echo "the package holds the program, its desktop entry, its metadata and ${#sizes[@]} icons"
