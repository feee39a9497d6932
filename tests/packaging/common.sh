# Shared by the packaging tests: how a test fails or skips. CTest counts
# exit code 77 as skipped.
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

# The width and height of a PNG file, from its IHDR chunk (bytes 16 to 23,
# two 32-bit numbers, most significant byte first).
png_size() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  [[ ${#bytes[@]} -eq 8 ]] || return 1
  echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  awk -F= -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$1"
}
