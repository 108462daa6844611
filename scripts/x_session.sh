# shellcheck shell=sh
# Sourced by the end-to-end tests and the start-up benchmarks: a headless X
# session of their own, and a clean environment to run programs in it.
#
#   x_session_start <log-dir>  starts Xvfb (1920x1080 at 96 dpi, on a display
#                              it picks itself, so parallel runs never meet)
#                              and openbox; exports DISPLAY and sets
#                              x_session_work, a scratch folder. Says why and
#                              returns 1 if either does not come up.
#   x_session_env [VAR=value...] command...
#                              runs the command there without the caller's
#                              desktop, Qt or Python settings.
#   x_session_env_bus [VAR=value...] command...
#                              the same inside a D-Bus session of its own, in
#                              which the accessibility bus starts on demand.
#   x_session_stop             ends all of it; callers trap it on EXIT.

x_session_xvfb=""
x_session_wm=""
x_session_work=""

x_session_start() {
  x_session_logs=$1
  x_session_work=$(mktemp -d "${TMPDIR:-/tmp}/trigtest-x.XXXXXX")
  : >"$x_session_work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp -noreset \
    3>"$x_session_work/display" >"$x_session_logs/xvfb.log" 2>&1 &
  x_session_xvfb=$!
  x_session_tries=0
  until [ -s "$x_session_work/display" ]; do
    x_session_tries=$((x_session_tries + 1))
    if [ "$x_session_tries" -gt 300 ] || ! kill -0 "$x_session_xvfb" 2>/dev/null; then
      echo "Xvfb did not start:"; cat "$x_session_logs/xvfb.log"; return 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$x_session_work/display")
  export DISPLAY

  openbox --sm-disable >"$x_session_logs/openbox.log" 2>&1 &
  x_session_wm=$!
  x_session_tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    x_session_tries=$((x_session_tries + 1))
    if [ "$x_session_tries" -gt 300 ] || ! kill -0 "$x_session_wm" 2>/dev/null; then
      echo "openbox did not start:"; cat "$x_session_logs/openbox.log"; return 1
    fi
    sleep 0.1
  done
  mkdir -m 700 "$x_session_work/runtime"
}

x_session_env() {
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    -u WAYLAND_DISPLAY -u PYTHONPATH -u PYTHONHOME -u NO_AT_BRIDGE -u DBUS_SESSION_BUS_ADDRESS \
    -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$x_session_work/runtime" "$@"
}

x_session_env_bus() {
  # The settings go before the bus, so the bus and all it starts see them.
  x_session_settings=""
  while [ $# -gt 0 ] && case $1 in *=*) true ;; *) false ;; esac; do
    x_session_settings="$x_session_settings $1"
    shift
  done
  # shellcheck disable=SC2086 # VAR=value words without blanks
  x_session_env $x_session_settings dbus-run-session -- "$@"
}

x_session_stop() {
  if [ -n "$x_session_wm" ]; then kill "$x_session_wm" 2>/dev/null || true; fi
  if [ -n "$x_session_xvfb" ]; then
    kill "$x_session_xvfb" 2>/dev/null || true
    wait "$x_session_xvfb" 2>/dev/null || true
  fi
  x_session_wm=""
  x_session_xvfb=""
  if [ -n "$x_session_work" ]; then rm -rf "$x_session_work"; fi
  x_session_work=""
}
