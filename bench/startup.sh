#!/bin/sh
# Start-up times and memory of trigtest against the minimal Qt window, both
# on a fresh Xvfb with openbox, measured from outside by startup_probe: from
# exec to the window mapped, to the first drawing into it, and VmRSS.
# Usage: bench/startup.sh [build-dir] [runs] [other programs to compare...]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
if [ $# -gt 2 ]; then shift 2; else set --; fi
for f in "$build/bench/startup_probe" "$build/bench/minimal_window" "$build/main/trigtest"; do
  [ -x "$f" ] || { echo "startup.sh: $f is missing; build the tree first (scripts/setup test)"; exit 1; }
done

. "$(dirname "$0")/../scripts/x_session.sh"
logs=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-bench.XXXXXX")
trap 'x_session_stop; rm -rf "$logs"' EXIT
trap 'exit 1' INT TERM
x_session_start "$logs" || exit 1
x_session_env "$build/bench/startup_probe" --runs "$runs" "$build/bench/minimal_window" "$build/main/trigtest" "$@"
