# The shared steps of the widget host tests: the stored widgets, waiting for windows, the gallery
# and the widget dialog as a user drives them. Sourced after xvfb-session.bash.

store="$XDG_CONFIG_HOME/zonavia/widgets.json"
# Prints one line per stored widget: "x y width height cities" (the size of its family).
widgets() {
  python3 - "$store" <<'PY'
import json, sys
sizes = {"small": (158, 158), "medium": (332, 158), "large": (332, 332)}
try:
    data = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(0)
for w in data.get("widgets", []):
    size = sizes.get(w.get("family"), (0, 0))
    x, y = w.get("x", 0), w.get("y", 0)
    conf = w.get("configuration", {})
    cities = [c.get("identifier", "") for k in ("clock", "miniclock") for c in conf.get(k, [])]
    print(x, y, size[0], size[1], "|".join(cities))
PY
}
wait_window() { # title: waits until a visible window has it, prints its id
  for _ in $(seq 150); do
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Gives a window the keyboard and waits until it has it: a window just shown on a busy machine can
# refuse the focus for a moment, and keys typed then go elsewhere.
focus() { # window id
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null || true
    [[ "$(xdotool getwindowfocus 2>/dev/null || true)" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() { # title
  for _ in $(seq 150); do
    [[ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ]] && return 0
    sleep 0.1
  done
  return 1
}
# Chooses the gallery's item by typing its name and adds it; in the widget's dialog that opens,
# replaces its city with the one given, if any, then OK.
add_from_gallery() { # item text [city]
  local gallery
  gallery=$(wait_window "Add a Widget") || fail "the gallery did not open"
  focus "$gallery" || fail "the gallery did not take the keyboard"
  # The list finds an item by what is typed within its search interval (0.4 s a key). Typing the
  # dash makes xdotool map a key for it, which the program must take in before the key comes.
  xdotool type --delay 150 "$1"
  xdotool key Return
  wait_gone "Add a Widget" || fail "the gallery did not take the widget"
  local dialog
  dialog=$(wait_window "Edit Widget") || fail "the new widget's dialog did not open"
  focus "$dialog" || fail "the widget's dialog did not take the keyboard"
  if [[ -n "${2:-}" ]]; then
    # The city list has the focus: select its one city, type the other into the choices, add
    # it, remove the first, and step on to the next menu.
    xdotool key Down Tab ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Tab space Tab space Tab
  fi
  # Return is the dialog's OK.
  xdotool key Return
  wait_gone "Edit Widget" || fail "the widget's dialog did not close"
}
# Opens the right-click menu of the widget at a point and picks its n-th item.
menu_item() { # x y n
  local before
  before=$(xdotool search --onlyvisible --pid "$host" 2>/dev/null | wc -l)
  xdotool mousemove --sync "$1" "$2" click 3
  # Wait for the menu to map (a loaded machine can take a while), then a moment for its focus.
  for _ in $(seq 50); do
    (($(xdotool search --onlyvisible --pid "$host" 2>/dev/null | wc -l) > before)) && break
    sleep 0.1
  done
  sleep 0.3
  for _ in $(seq "$3"); do xdotool key Down; done
  xdotool key Return
}
