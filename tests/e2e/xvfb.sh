# Sourced by the end-to-end scripts.
# start_xvfb <dir> <log> [Xvfb options]: starts Xvfb on a display it picks
# itself, so parallel runs never meet on one number; sets xvfb_pid and
# xvfb_display (":N"). Returns 1 if the server does not come up.
start_xvfb() {
  xvfb_dir=$1
  xvfb_log=$2
  shift 2
  : >"$xvfb_dir/display"
  Xvfb -displayfd 3 "$@" 3>"$xvfb_dir/display" >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  xvfb_tries=0
  until [ -s "$xvfb_dir/display" ]; do
    xvfb_tries=$((xvfb_tries + 1))
    if [ "$xvfb_tries" -gt 300 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
  done
  xvfb_display=:$(head -n 1 "$xvfb_dir/display")
}

# stop_xvfb: ends the server start_xvfb started, if any.
stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
