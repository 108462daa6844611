#!/bin/sh
# Start-up time and memory of trigtest against the minimal Qt window, both
# on a fresh Xvfb with openbox, measured from outside by startup_probe.
# Usage: bench/startup.sh [build-dir] [runs]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
for f in "$build/bench/startup_probe" "$build/bench/minimal_window" "$build/main/trigtest"; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing; build the tree first (scripts/setup test)"; exit 1; }
done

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
  tries=$((tries + 1)); [ "$tries" -le 300 ] || { echo "startup.sh: Xvfb did not start"; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1)); [ "$tries" -le 300 ] || { echo "startup.sh: openbox did not start"; exit 1; }
  sleep 0.1
done

mkdir -m 700 "$work/runtime"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u WAYLAND_DISPLAY \
  XDG_RUNTIME_DIR="$work/runtime" \
  "$build/bench/startup_probe" --runs "$runs" "$build/bench/minimal_window" "$build/main/trigtest"
