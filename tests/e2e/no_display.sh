#!/bin/sh
# Starts the program where no display can be opened, or where the Qt
# platform asked for cannot start beside a working display: it must say
# which of the two failed, in one line (two at most for a platform), and end
# with status 1, not abort with a core dump.
# Usage: no_display.sh <program>
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: no_display.sh <program>}
[ -x "$program" ] || { echo "no_display: no program at $program"; exit 1; }
command -v Xvfb >/dev/null 2>&1 || { echo "no_display: Xvfb is missing (scripts/setup test installs it)"; exit 1; }

# A display number that no server holds.
n=990
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

. "$here/../../scripts/x_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-nodisplay.XXXXXX")
trap 'x_session_stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
# A display that works, so that only the platform can be to blame.
x_session_start "$work" || { echo "no_display: no X session"; exit 1; }
live=$DISPLAY
# No Wayland compositor's socket is ever in here.
mkdir -m 700 "$work/runtime"
failures=0
total=0

# check <description> <blamed> [VAR=value...]: <blamed> is "display" for the
# no-display line, otherwise the platform plugin the line must name.
check() {
  description=$1
  blamed=$2
  shift 2
  total=$((total + 1))
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_DEBUG_PLUGINS -u QT_LOGGING_RULES \
    -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH \
    XDG_RUNTIME_DIR="$work/runtime" "$@" timeout 60 "$program" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ]; then
    verdict="exit status $status, not 1"
  elif [ -s "$work/out" ]; then
    verdict="wrote to standard output:"
    sed 's/^/  | /' "$work/out"
  elif [ "$blamed" = display ]; then
    if [ "$lines" -ne 1 ] || ! grep -q '^trigtest: no display could be opened' "$work/err"; then
      verdict="standard error is not one line saying no display could be opened:"
    fi
  elif [ "$lines" -lt 1 ] || [ "$lines" -gt 2 ] || ! grep -q "^trigtest: .*$blamed" "$work/err" ||
    grep -q 'no display could be opened' "$work/err"; then
    verdict="standard error is not one or two lines naming the platform plugin $blamed, without blaming the display:"
  fi
  if [ -n "${verdict:-}" ]; then
    echo "FAIL $description: $verdict"
    sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  else
    echo "PASS $description: $(cat "$work/err")"
  fi
  verdict=""
}

check "no DISPLAY, default platform" display
check "no DISPLAY, xcb asked for" display QT_QPA_PLATFORM=xcb
check "empty DISPLAY" display DISPLAY=
check "DISPLAY=:$n, where no server listens" display DISPLAY=":$n"
check "DISPLAY=:$n, QT_QPA_PLATFORM empty" display DISPLAY=":$n" QT_QPA_PLATFORM=
check "no such platform, working DISPLAY=$live" nosuch DISPLAY="$live" QT_QPA_PLATFORM=nosuch
check "no such platform, no DISPLAY" nosuch QT_QPA_PLATFORM=nosuch
check "wayland without a compositor, working DISPLAY=$live" wayland DISPLAY="$live" QT_QPA_PLATFORM=wayland

echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
