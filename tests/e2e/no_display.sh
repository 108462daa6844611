#!/bin/sh
# Starts the program where no display can be opened: it must say so in one
# line and end with status 1, not abort with a core dump.
# Usage: no_display.sh <program>
set -u
program=${1:?usage: no_display.sh <program>}
[ -x "$program" ] || { echo "no_display: no program at $program"; exit 1; }

# A display number that no server holds.
n=990
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

work=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

check() {
  description=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_DEBUG_PLUGINS -u QT_LOGGING_RULES \
    XDG_RUNTIME_DIR="$work" "$@" timeout 60 "$program" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ]; then
    echo "FAIL $description: exit status $status, not 1"
    failures=$((failures + 1))
  elif [ "$lines" -ne 1 ] || ! grep -q '^trigtest: no display could be opened' "$work/err"; then
    echo "FAIL $description: standard error is not one line saying no display could be opened:"
    sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  elif [ -s "$work/out" ]; then
    echo "FAIL $description: wrote to standard output:"
    sed 's/^/  | /' "$work/out"
    failures=$((failures + 1))
  else
    echo "PASS $description: $(cat "$work/err")"
  fi
}

check "no DISPLAY, default platform"
check "no DISPLAY, xcb asked for" QT_QPA_PLATFORM=xcb
check "empty DISPLAY" DISPLAY=
check "DISPLAY=:$n, where no server listens" DISPLAY=":$n"
check "DISPLAY=:$n, QT_QPA_PLATFORM empty" DISPLAY=":$n" QT_QPA_PLATFORM=

total=5
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
