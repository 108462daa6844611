# shellcheck shell=sh
# Sourced by the start-up benchmarks: a fresh Xvfb with openbox that ends
# with the script, and `clean_env`, which runs a command there without the
# settings of the caller's desktop or tests.
# Sets DISPLAY and work, a scratch folder removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-startup.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1)); [ "$tries" -le 300 ] || { echo "$0: Xvfb did not start"; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1)); [ "$tries" -le 300 ] || { echo "$0: openbox did not start"; exit 1; }
  sleep 0.1
done

mkdir -m 700 "$work/runtime"
clean_env() {
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u WAYLAND_DISPLAY \
    XDG_RUNTIME_DIR="$work/runtime" "$@"
}
