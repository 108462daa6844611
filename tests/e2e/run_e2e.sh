#!/bin/sh
# Runs the real program in a headless X session of its own, inside a D-Bus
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

. "$here/../../scripts/x_session.sh"
trap x_session_stop EXIT
trap 'exit 1' INT TERM
x_session_start "$out" || { echo "e2e: no X session"; exit 1; }
echo "e2e: display $DISPLAY"

# Only what the program and the accessibility stack need; nothing of the
# caller's Qt or Python settings leaks in.
set +e
x_session_env_bus LC_ALL=C.UTF-8 "$python" "$here/drive.py" --program "$program" --out "$out" \
  >"$out/driver.log" 2>&1
status=$?
set -e
# The log is printed only now: a helper the session started must not hold
# the test's output open.
cat "$out/driver.log"
exit "$status"
