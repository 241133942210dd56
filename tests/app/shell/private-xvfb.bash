# Sourced by the program tests: starts a private Xvfb for the caller, which has set `root`, `pids`
# and `fail`. The server picks a free display number (-displayfd) and DISPLAY is set once it
# answers. On a loaded machine a server can give its number before it answers, or end at once;
# it is then started again, and the log of the last try shows in the test's output if none comes
# up. The server does not reset when its last client leaves (-noreset), so that the probe's
# leaving cannot start a reset just as the program connects. The screen is 1440x900 unless the
# caller sets `xvfb_screen` (WIDTHxHEIGHT).
start_private_xvfb() {
  local attempt number pid
  for attempt in 1 2 3 4 5; do
    : >"$root/display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1440x900}x24" -nolisten tcp -noreset 3>"$root/display" >"$root/xvfb.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do [[ -s "$root/display" ]] && break; sleep 0.1; done
    number=$(head -n1 "$root/display" 2>/dev/null || true)
    if [[ -n "$number" ]]; then
      export DISPLAY=":$number"
      for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
      sleep 0.2
      if kill -0 "$pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; then
        pids+=("$pid")
        export QT_QPA_PLATFORM=xcb
        return 0
      fi
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 0.5
  done
  fail "no private X server came up (try $attempt)"
}
