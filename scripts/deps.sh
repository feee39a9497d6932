#!/usr/bin/env bash
# Installs the Debian packages that are missing, for the given purposes:
#   scripts/deps.sh build        what building the program needs
#   scripts/deps.sh build test   and what the tests need on top
#   scripts/deps.sh package      what `cpack -G DEB` needs
#   scripts/deps.sh screenshot   what packaging/screenshot.sh needs
#   scripts/deps.sh build bench  what scripts/bench.sh needs
set -euo pipefail

# qt6-wayland: Qt's Wayland platform, so the program runs natively on a
# Wayland desktop.
build_packages=(cmake make g++ qt6-base-dev qt6-wayland)
# The interop tests run independent tag readers and writers as programs,
# and lame makes the audio they tag.
# The sanitizer build, the fuzz targets and clang-tidy need clang.
test_packages=(libgtest-dev python3-mutagen ffmpeg libimage-exiftool-perl eyed3 id3v2 lame
  clang libclang-rt-dev clang-tidy)
# TagLib is read through a small program of the tests' own that prints the
# frames as it reads them (chapters among them).
test_packages+=(libtag1-dev pkg-config)

# A save is tried on a FAT image mounted through FUSE (a file system with
# no owners or permissions): mkfs.vfat makes it, fusefat mounts it.
test_packages+=(dosfstools fusefat)
# bindfs mounts a folder whose owners and modes cannot change; ext4 and xfs
# loop images hold inode flags (chattr, lsattr) and project ids, and an ext4
# image of whole-second times (mkfs.ext4 -I 128) tries a save against changes
# that leave the times as they were.
test_packages+=(bindfs e2fsprogs xfsprogs mount)

# The packaging tests validate the installed desktop entry and AppStream
# metadata, build the Debian package and start the installed program under
# Xvfb; they need the package purpose too.
test_packages+=(desktop-file-utils appstream xvfb x11-utils)
# CPack works out the package's dependencies with dpkg-shlibdeps and needs file.
# The window's tests run the program under weston too (its headless
# backend, and its X11 backend inside Xvfb, typed into by xdotool), and read
# the window as a screen reader does, through the desktop's accessibility
# bus (at-spi2-core) with pyatspi in a D-Bus session of their own.
test_packages+=(qt6-wayland weston xdotool at-spi2-core python3-pyatspi dbus dbus-x11)
package_packages=(dpkg-dev file)
screenshot_packages=(xvfb xdotool imagemagick)
# The benchmark command counts system calls with strace, and times the
# program's exit under Xvfb.
bench_packages=(strace xvfb x11-utils xdotool bc)

wanted=()
for purpose in "$@"; do
  case "$purpose" in
    build) wanted+=("${build_packages[@]}") ;;
    test) wanted+=("${test_packages[@]}" "${package_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    screenshot) wanted+=("${screenshot_packages[@]}") ;;
    bench) wanted+=("${bench_packages[@]}") ;;
    *) echo "deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
