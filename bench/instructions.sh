#!/bin/sh
# Instructions that trigtest and the minimal Qt window execute up to the
# request that maps the window and up to the end of the first painted frame,
# counted by callgrind on a fresh Xvfb with openbox (bench/callgrind_marks.cpp
# sets the two marks). Unlike times, the counts hardly vary from run to run;
# runs alternate between the programs and the medians are compared.
# Usage: bench/instructions.sh [build-dir] [runs] [other programs to compare...]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
if [ $# -gt 2 ]; then shift 2; else set --; fi
marks="$build/bench/libcallgrind_marks.so"
programs="$build/bench/minimal_window $build/main/trigtest $*"
for f in $programs "$marks"; do
  [ -e "$f" ] || { echo "instructions.sh: $f is missing; build the tree first (scripts/setup test)"; exit 1; }
done
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is missing (scripts/setup test)"; exit 1; }

. "$(dirname "$0")/../scripts/x_session.sh"
logs=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-bench.XXXXXX")
trap 'x_session_stop; rm -rf "$logs"' EXIT
trap 'exit 1' INT TERM
x_session_start "$logs" || exit 1
work=$x_session_work

# Prints "<to map> <to first frame>" for one run of a program.
count() {
  out="$work/callgrind.out"
  rm -f "$out" "$out".*
  x_session_env LD_PRELOAD="$marks" valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >"$work/log" 2>&1 || true
  for part in 1 2; do
    grep -q '^summary:' "$out.$part" 2>/dev/null || {
      echo "instructions.sh: no count at mark $part for $1:" >&2; tail -n 5 "$work/log" >&2; exit 1
    }
  done
  map=$(sed -n 's/^summary: //p' "$out.1")
  frame=$(sed -n 's/^summary: //p' "$out.2")
  echo "$map $((map + frame))"
}

# The program's folder and name, to tell two builds apart.
label() {
  echo "$(basename "$(dirname "$1")")/$(basename "$1")"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for p in $programs; do count "$p" >/dev/null; done # warm the caches
: >"$work/counts"
run=1
while [ "$run" -le "$runs" ]; do
  for p in $programs; do
    name=$(label "$p")
    counts=$(count "$p")
    # shellcheck disable=SC2086 # two numbers
    set -- $counts
    printf 'run %2d  %-24s %12d instructions to map, %12d to first frame\n' "$run" "$name" "$1" "$2"
    echo "$name $1 $2" >>"$work/counts"
  done
  run=$((run + 1))
done

echo
echo "medians over $runs runs (after one warm-up run each):"
printf '  %-24s %16s %16s\n' program "to map (M)" "to frame (M)"
for p in $programs; do
  name=$(label "$p")
  map=$(awk -v n="$name" '$1 == n { print $2 }' "$work/counts" | median)
  frame=$(awk -v n="$name" '$1 == n { print $3 }' "$work/counts" | median)
  awk -v n="$name" -v m="$map" -v f="$frame" 'BEGIN { printf "  %-24s %16.2f %16.2f\n", n, m / 1e6, f / 1e6 }'
  echo "$name $map $frame" >>"$work/medians"
done
awk 'NR == 1 { base = $1; m = $2; f = $3 }
     NR > 1 { printf "ratio %s / %s: instructions to map %.2f, to first frame %.2f\n", $1, base, $2 / m, $3 / f }' \
  "$work/medians"
