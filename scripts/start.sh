#!/usr/bin/env bash
# Builds the program and starts it; installs what is missing first. The
# window opens on the file or folder given, or else on the folder this
# command was started from.
#   scripts/start.sh [FILE.mp3 | FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" build
cmake -S "$root" -B "$root/build-start" -DCMAKE_BUILD_TYPE=Release -DLUMBREL_BUILD_TESTS=OFF
cmake --build "$root/build-start" --parallel "$(nproc)"
exec "$root/build-start/app/startup/id3v2-lumbrel" "$@"
