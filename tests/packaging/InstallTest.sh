#!/usr/bin/env bash
# Installs the build into a staging prefix, as `cmake --install` does for a
# user, and checks what a desktop needs of it: the program, a desktop entry
# and AppStream metadata that the validators accept and that name each other,
# and the logo icon in every hicolor size under the name the entry gives.
#   InstallTest.sh BUILD_FOLDER APP_ID VERSION ICON_SIZES...
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$1" app_id="$2" version="$3"
shift 3
sizes=("$@")

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
prefix="$stage/opt/lumbrel"
cmake --install "$build" --prefix "$prefix" >"$stage/install.log" || { cat "$stage/install.log"; fail "cmake --install failed"; }

[[ -x "$prefix/bin/id3v2-lumbrel" ]] || fail "no program at bin/id3v2-lumbrel"
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[[ -f "$desktop" ]] || fail "no desktop entry at share/applications/$app_id.desktop"
[[ -f "$metainfo" ]] || fail "no AppStream metadata at share/metainfo/$app_id.metainfo.xml"

# desktop-file-validate exits 0 on warnings and hints too; any remark fails.
remarks="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $remarks"
[[ -z "$remarks" ]] || fail "desktop-file-validate: $remarks"
echo "desktop-file-validate: no remarks"
# validate checks the file, pedantic remarks included; validate-tree also
# that its launchable names a desktop entry installed beside it. Warnings
# fail both.
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate --pedantic"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

release="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)"
[[ "$release" == "$version" ]] || fail "the newest release in the metadata is '$release', not $version"

[[ "$(desktop_value "$desktop" Type)" == Application ]] || fail "Type is not Application"
[[ "$(desktop_value "$desktop" Name)" == "ID3v2 Lumbrel" ]] || fail "Name is not 'ID3v2 Lumbrel'"
[[ -n "$(desktop_value "$desktop" Comment)" ]] || fail "no Comment"
[[ "$(desktop_value "$desktop" Categories)" == "AudioVideo;Audio;" ]] || fail "Categories are not AudioVideo;Audio;"
# The program takes one file, so the entry passes it the one file that a
# file manager opens with it (%f, not a list), for the MP3 type alone.
exec_line="$(desktop_value "$desktop" Exec)"
[[ "$exec_line" == "id3v2-lumbrel %f" ]] || fail "Exec is '$exec_line', not the installed program's name and %f"
[[ "$(desktop_value "$desktop" MimeType)" == "audio/mpeg;" ]] || fail "MimeType is not audio/mpeg;"

icon="$(desktop_value "$desktop" Icon)"
[[ -n "$icon" && "$icon" != */* ]] || fail "Icon '$icon' is not an icon theme name"
for size in "${sizes[@]}"; do
  file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -f "$file" ]] || fail "no ${size}x${size} icon named $icon"
  actual="$(png_size "$file")" || fail "$file is not a PNG"
  [[ "$actual" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $actual"
done
echo "installed and valid: program, $app_id.desktop, $app_id.metainfo.xml, icons ${sizes[*]}"
