# Shared by the desktop tests: failing and skipping (CTest counts exit code
# 77 as skipped), a work folder of the test's own that goes with everything
# started in it, and a tagged MP3 file made by mutagen.
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

# Sets work, a fresh folder (with a private runtime folder for the
# desktop's sockets), and kills what was started in started_pids (and
# xvfb_pid) when the script ends.
started_pids=()
make_work() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/lumbrel-desktop.XXXXXX")"
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  trap cleanup_work EXIT
}
cleanup_work() {
  local pid
  for pid in "${started_pids[@]}" ${xvfb_pid:+"$xvfb_pid"}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

# An MP3 file of a few frames of silence' worth of bytes, tagged by mutagen
# with a title and an artist.
make_song() {
  mkdir -p "$(dirname "$1")"
  /usr/bin/python3 - "$1" <<'PY'
import sys
from mutagen import id3
path = sys.argv[1]
with open(path, "wb") as out:
    out.write(b"\xff\xfb\x90\x00" + bytes(4096))
tag = id3.ID3()
tag.add(id3.TIT2(encoding=0, text="Read aloud"))
tag.add(id3.TPE1(encoding=0, text="The Speakers"))
tag.save(path, v2_version=3)
PY
}
