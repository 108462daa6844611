#!/bin/sh
# Runs the real program under its own Xvfb and openbox, inside a D-Bus
# session with the accessibility bus, and lets drive.py take the test as a
# pupil would.
# Usage: run_e2e.sh <build-dir> [program]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run_e2e.sh <build-dir> [program]}" && pwd)
program=${2:-$build/main/trigtest}
out=$build/tests/e2e
mkdir -p "$out"

for tool in Xvfb openbox xdotool xprop xwininfo import dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/setup test installs it)"; exit 1; }
done
# Debian's own interpreter: pyatspi is a Debian package, not on other pythons.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "e2e: $python cannot import pyatspi (python3-pyatspi)"; exit 1; }
[ -x "$program" ] || { echo "e2e: no program at $program"; exit 1; }

. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-e2e.XXXXXX")
wm_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

start_xvfb "$work" "$out/xvfb.log" -screen 0 1920x1080x24 -dpi 96 -nolisten tcp -noreset ||
  { echo "e2e: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
DISPLAY=$xvfb_display
export DISPLAY
echo "e2e: display $DISPLAY"

openbox --sm-disable >"$out/openbox.log" 2>&1 &
wm_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "e2e: openbox did not start"; cat "$out/openbox.log"; exit 1
  fi
  sleep 0.1
done

mkdir -m 700 "$work/runtime"
# Only what the program and the accessibility stack need; nothing of the
# caller's Qt or Python settings leaks in.
set +e
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u WAYLAND_DISPLAY \
  -u PYTHONPATH -u PYTHONHOME -u NO_AT_BRIDGE -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
  XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
  dbus-run-session -- "$python" "$here/drive.py" --program "$program" --out "$out" \
  >"$out/driver.log" 2>&1
status=$?
set -e
# The log is printed only now: a helper the session started must not hold
# the test's output open.
cat "$out/driver.log"
exit "$status"
