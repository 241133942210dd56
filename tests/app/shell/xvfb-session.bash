# Sourced by the tests that run the real program: a private Xvfb, session bus and fresh HOME for
# the caller, with `fail`, `window_id`, `wait_for`, `region_stat`, `strip_id`, `start_xfwm4` and
# `press` to drive and check the program's windows.
# The caller sets `exe` and `shell_test` (its name for messages), and calls `start_session "$@"`
# first thing, before any other work: it re-runs the caller on a private session bus.

source "$(dirname "${BASH_SOURCE[0]}")/private-xvfb.bash"

start_session() {
  if [[ -z "${ZV_UNDER_PRIVATE_BUS:-}" ]]; then
    ZV_UNDER_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
  fi
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$shell_test: $tool is missing" >&2; exit 1; }
  done
  root=$(mktemp -d "${TMPDIR:-/tmp}/zv-program.XXXXXX")
  pids=()
  # A program that crashes leaves its core for the failure's report.
  ulimit -c unlimited 2>/dev/null || true
  trap cleanup EXIT INT TERM
  start_private_xvfb
  mkdir -p "$root"/{home,config,data,cache,runtime}
  chmod 0700 "$root/runtime"
  export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime"
  unset WAYLAND_DISPLAY
}

# The running instances of the program that this test started, however they were started: those
# of its private folders only. Other tests run the same program beside it.
own_programs() {
  local program f pid
  program=$(readlink -f "$exe" 2>/dev/null || true)
  [[ -n "$program" ]] || return 0
  for f in /proc/[0-9]*/environ; do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$program" ]] || continue
    grep -qzF "XDG_RUNTIME_DIR=$root/runtime" "$f" 2>/dev/null && echo "$pid"
  done
  return 0
}

cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # Instances of the program started other ways (a login entry's command, a second start that
  # stayed) end too.
  local pid left=()
  for pid in $(own_programs); do
    kill "$pid" 2>/dev/null && left+=("$pid")
  done
  wait 2>/dev/null || true
  for pid in "${left[@]}"; do
    for _ in $(seq 50); do [[ -d "/proc/$pid" ]] || break; sleep 0.1; done
  done
  if [[ -n "${ZV_KEEP_TEST_ROOT:-}" || -n "${failed:-}" ]]; then
    echo "$shell_test: kept $root" >&2
    return
  fi
  # What is left behind is no failure of the test.
  rm -rf "$root" 2>/dev/null || { sleep 0.5; rm -rf "$root" 2>/dev/null; } || true
}

fail() {
  echo "$shell_test: $*" >&2
  # A process of the test's that ended by itself (the program crashed or quit) is named; one the
  # test ended and collected already is not.
  local p status
  for p in "${pids[@]}"; do
    kill -0 "$p" 2>/dev/null && continue
    status=0
    wait "$p" 2>/dev/null || status=$?
    ((status == 127)) || echo "$shell_test: process $p had ended, status $status" >&2
  done
  cat "$root"/*.log >&2 2>/dev/null || true
  # The test's folder stays, with the programs' logs and the cores of those that crashed here.
  failed=1
  local core
  for core in core core.[0-9]*; do
    [[ -f "$core" && "$core" -nt "$root" ]] && mv "$core" "$root/" && echo "$shell_test: a core was kept: $root/$core" >&2
  done
  exit 1
}

window_id() { xdotool search --onlyvisible --name '^Zonavia$' 2>/dev/null | head -n1; }

# Sets `id` and X, Y, WIDTH and HEIGHT to the main window's; a window replaced between the search
# and the look at its geometry (as a busy machine may show, for several seconds) is searched for
# again.
window_geometry() {
  local geometry
  for _ in $(seq 60); do
    id=$(window_id || true)
    geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) && { eval "$geometry"; return 0; }
    sleep 0.25
  done
  fail "the main window's geometry could not be read ($(describe_windows))"
}

# Which of the program's windows exist, which are shown, and which window has the keyboard focus:
# what a failure to find the window needs to be told apart (never opened, closed, or replaced).
describe_windows() {
  local all shown focus
  all=$(xdotool search --name '^Zonavia' 2>/dev/null | tr '\n' ' ' || true)
  shown=$(xdotool search --onlyvisible --name '^Zonavia' 2>/dev/null | tr '\n' ' ' || true)
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  echo "windows named Zonavia: ${all:-none}; shown: ${shown:-none}; focus: ${focus:-none}" \
    "($(xdotool getwindowname "$focus" 2>/dev/null || echo unnamed))"
}

# Runs the command every tenth of a second until it succeeds, for at most that many seconds.
wait_until() { # seconds command...
  local n=$(($1 * 10)); shift
  for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}

wait_for() { # condition: shown | hidden
  for _ in $(seq 150); do
    local id
    id=$(window_id || true)
    if [[ $1 == shown && -n "$id" ]] || [[ $1 == hidden && -z "$id" ]]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits until the program writing to a log says it runs, so that a second start finds it and
# hands over; on a busy machine that takes longer than a fixed pause.
wait_running() { # log file
  for _ in $(seq 300); do grep -q "Zonavia is running" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# The grey level (0 to 1) of a region of a screenshot: its mean or standard_deviation.
region_stat() { # file stat WxH+X+Y
  convert "$1" -crop "$3" +repage -colorspace gray -format "%[fx:$2]" info:
}

# Starts the session's own accessibility bus (one started on a program's request would take the
# machine's folders, not this session's); the caller then starts the program with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 to reach it over AT-SPI.
start_atspi() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  command -v "$launcher" >/dev/null || fail "$launcher is missing (tools/install-deps)"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"
  "$launcher" --launch-immediately >"$root/atspi.log" 2>&1 &
  pids+=($!)
}
# Starts xfwm4 as the session's window manager and waits until it manages the screen. With
# "atspi", the accessibility bus is started first: xfwm4 asks for one.
start_xfwm4() { # [atspi]
  command -v xfwm4 >/dev/null || fail "xfwm4 is missing (tools/install-deps)"
  [[ ${1:-} == atspi ]] && start_atspi
  xfwm4 >"$root/wm.log" 2>&1 &
  pids+=($!)
  wait_until 10 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "xfwm4 did not start"
}

# Splits the screen into monitors (see monitors.py for the form), in place of those set before.
# The caller sets `xvfb_screen` before start_session to have room for them.
start_monitors() { # NAME:X:Y:WIDTH:HEIGHT...
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/monitors.py" "$@" || fail "the monitors $* were not set"
}

# Runs the item of the status item's menu whose label starts with the text, through libdbusmenu's
# client as a panel runs it (python3-gi, gir1.2-dbusmenu-glib-0.4). The item is named after the
# program's process.
status_menu() { # program's process id, label
  /usr/bin/python3 - "org.kde.StatusNotifierItem-$1-1" "$2" <<'PY'
import sys
import gi
gi.require_version("Dbusmenu", "0.4")
from gi.repository import Dbusmenu, GLib

service, wanted = sys.argv[1], sys.argv[2]
client = Dbusmenu.Client.new(service, "/MenuBar")
loop = GLib.MainLoop()
done = {"ok": False}

def attempt():
    root = client.get_root()
    for child in root.get_children() if root is not None else []:
        if (child.property_get("label") or "").replace("_", "").startswith(wanted):
            done["ok"] = True
            child.handle_event("clicked", GLib.Variant("i", 0), 0)
            GLib.timeout_add(500, loop.quit)
            return False
    return True

GLib.timeout_add(100, attempt)
GLib.timeout_add(10000, loop.quit)
loop.run()
sys.exit(0 if done["ok"] else 1)
PY
}

# The visible window whose title is exactly the text, if one shows; whether one shows; whether
# none does.
titled_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
window_titled() { [[ -n "$(titled_window "$1")" ]]; }
no_window_titled() { [[ -z "$(titled_window "$1")" ]]; }

# Whether a window is mapped and shown.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# The strip window that stands in for a panel, when shown. It is named after the program (the main
# window after the product); Qt's hidden leader window carries the same name but no class.
strip_id() {
  local w
  for w in $(xwininfo -root -tree | awk '/"zonavia": \("zonavia"/ { print $1 }'); do
    viewable "$w" && { echo "$w"; return; }
  done
}
strip_shown() { [[ -n "$(strip_id)" ]]; }

# Clicks the named controls of the settings window in turn (a tab, check boxes), found as a screen
# reader finds them; "focus:NAME" gives a control the keyboard focus instead. The caller runs the
# accessibility bus and the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0.
press() {
  /usr/bin/python3 - "$@" <<'PY'
import subprocess, sys, time
import pyatspi
def find(name):
    # The control that shows, where several of another pane share the name.
    found = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or "zonavia" not in (app.name or "").lower():
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                if node.name == name and node.getRoleName() in (
                        "page tab", "check box", "combo box", "push button", "toggle button", "radio button"):
                    if node.getState().contains(pyatspi.STATE_SHOWING):
                        return node
                    found.append(node)
                stack.extend(child for child in node if child is not None)
            except Exception:
                pass
    return found[0] if found else None
for wanted in sys.argv[1:]:
    focus = wanted.startswith("focus:")
    name = wanted[6:] if focus else wanted
    node = None
    for _ in range(60):
        node = find(name)
        if node is not None:
            break
        time.sleep(0.25)
    if node is None:
        names = []
        for app in pyatspi.Registry.getDesktop(0):
            stack = [app] if app is not None and "zonavia" in (app.name or "").lower() else []
            while stack:
                n = stack.pop()
                try:
                    names.append("%s/%s" % (n.getRoleName(), n.name))
                    stack.extend(c for c in n if c is not None)
                except Exception:
                    pass
        print("no control named", repr(name), "among", names[:80], file=sys.stderr)
        sys.exit(1)
    if focus:
        node.queryComponent().grabFocus()
    else:
        # Clicked where it is drawn, once it shows.
        for _ in range(40):
            if node.getState().contains(pyatspi.STATE_SHOWING):
                break
            time.sleep(0.25)
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(e.x + min(e.width // 2, 8)),
                        str(e.y + e.height // 2), "click", "1"], check=True)
        if node.getRoleName() == "check box":
            for _ in range(20):
                if node.getState().contains(pyatspi.STATE_CHECKED):
                    break
                time.sleep(0.1)
            else:
                print("the check box", repr(name), "does not tick", file=sys.stderr)
                sys.exit(1)
    time.sleep(0.5)
PY
}
