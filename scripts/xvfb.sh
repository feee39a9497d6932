# Sourced by the scripts that run the real program on a private X server:
#   source scripts/xvfb.sh; start_xvfb FOLDER || ...
# start_xvfb starts Xvfb, which writes its display number into FOLDER/display
# and its messages into FOLDER/xvfb.log, and waits for it while it runs, a
# minute at most (a busy machine is slow to start it).
# It sets xvfb_pid at once, for the caller's clean-up to kill. When the
# server is up it points DISPLAY at it and unsets QT_QPA_PLATFORM, so that Qt
# uses it; otherwise it fails with the reason in xvfb_error.
start_xvfb() {
  local folder="$1"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do
    [[ -s "$folder/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$folder/display" ]]; then
    xvfb_error="Xvfb did not start: $(tail -1 "$folder/xvfb.log")"
    return 1
  fi
  export DISPLAY=":$(head -1 "$folder/display")"
  unset QT_QPA_PLATFORM
}
