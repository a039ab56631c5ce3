# Sourced by the scripts that try the program under a real X server with a window
# manager. begin_x_session installs the X tools they use when missing, makes a work
# folder WORK and, when the script exits, ends the program started (APID), the X
# server and the window manager and removes WORK. start_x WxH starts Xvfb on a free
# display with that screen and openbox on it, exports DISPLAY and sets XPID and
# WMPID; stop_x ends both. The functions after them serve the scripts that start the
# editor (EXE) on a program the Trace cannot read, look at its windows' stacking and
# click at places given at 1x on a screen at the scale S (1 when not set).
need_x_packages() {
  local missing=() p sudo=""
  for p in xvfb openbox xdotool x11-utils "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

start_x() {
  local n=$((80 + RANDOM % 9))
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  XPID=$!
  export DISPLAY=":$n"
  sleep 1
  openbox >/dev/null 2>&1 &
  WMPID=$!
  sleep 1
}

stop_x() {
  kill "${WMPID:-}" "${XPID:-}" 2>/dev/null || true
  wait "${WMPID:-}" "${XPID:-}" 2>/dev/null || true
}

begin_x_session() {
  need_x_packages "$@"
  WORK="$(mktemp -d)"
  trap 'kill "${APID:-}" 2>/dev/null || true; stop_x; rm -rf "$WORK"' EXIT
}

# The name of a window, without the file a window title names.
name_of() { xprop -id "$1" WM_NAME | sed 's/.*= "//;s/"$//;s/ - \[.*//'; }

# The stacking of the windows, bottom < top, "*" after a window that stays on top.
stacking_line() {
  local out="" w name
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //;s/,//g'); do
    name=$(name_of "$w")
    xprop -id "$w" _NET_WM_STATE | grep -q ABOVE && name="$name*"
    out="$out${out:+ < }$name"
  done
  echo "$out"
}

# Waits until a window whose name matches shows, and a moment more.
waitfor() {
  timeout 5 xdotool search --sync --onlyvisible --name "$1" >/dev/null || echo "    ($1 did not show)"
  sleep 0.7
}

# Starts the editor afresh, with fresh settings, on a program whose first line the
# Trace cannot read (it opens the Error Report), or on the program text given.
start_editor() {
  kill "${APID:-}" 2>/dev/null || true
  wait "${APID:-}" 2>/dev/null || true
  rm -rf "$WORK/cfg" && mkdir -p "$WORK/cfg"
  printf '%s' "${1:-$'G1 X1.2.3 Y0 F100\r\nG0 X10 Y10\r\n'}" >"$WORK/a.ngc"
  KORVANE_REGISTRY="$WORK/cfg/registry.json" "$EXE" "$WORK/a.ngc" >/dev/null 2>&1 &
  APID=$!
  xdotool search --sync --onlyvisible --name '^Quillmark' >/dev/null
  sleep 1
}

# A place given at 1x, on the screen at the scale S: the main window's client area
# starts 19 pixels down, below the window manager's title bar.
at() { xdotool mousemove $(($1 * ${S:-1})) $((19 + ($2 - 19) * ${S:-1})); }
click() { at "$1" "$2"; xdotool click 1; }
menu() { click "$1" 27; sleep 0.6; click "$2" "$3"; }  # a menu, then its item
# The name of the active window, and the first shown window whose name matches.
active() { name_of "$(xdotool getactivewindow 2>/dev/null || echo 0)" 2>/dev/null || true; }
window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
# The client area of a window: "x y width height" in screen pixels.
client_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# The menus, a place of the program no window covers, and the windows that stay on
# top of their own, each asked from the editor just started: the Error Report (the
# Trace on a program it cannot read), the Coordinates Calculator and the DXF window
# (F9), moved off the menu bar, with OnTop ticked. SW and SH: the screen's size.
fileItem() { menu 36 66 "$1"; }
toolsItem() { menu 351 376 "$1"; }
program() { xdotool mousemove $((SW - 74)) $((SH - 48)) click 1; sleep 0.4; }
errorReport() { toolsItem 160; waitfor '^Error Report$'; }
coordinatesCalculator() { click 202 27; waitfor '^Coordinates Calculator$'; }
dxf() { window '^DXF Drawing'; }
onTopBox() {  # a click on OnTop in the DXF window
  local x y w h
  read -r x y w h < <(client_of "$(dxf)")
  xdotool mousemove $((x + 526 * ${S:-1})) $((y + 333 * ${S:-1})) click 1
  sleep 1
}
dxfOnTop() {
  xdotool key F9
  waitfor '^DXF Drawing'
  xdotool windowmove "$(dxf)" $((150 * ${S:-1})) $((120 * ${S:-1}))
  sleep 0.8
  onTopBox
}
# The name of the window on top that a setup above opens, as a pattern after "^".
onTopName() {
  case $1 in
  errorReport) echo 'Error Report$' ;;
  coordinatesCalculator) echo 'Coordinates Calculator$' ;;
  dxfOnTop) echo 'DXF Drawing' ;;
  esac
}
# A click on the title bar of a window (its id), left of the middle.
titleBar() {
  local x y w h
  read -r x y w h < <(client_of "$1")
  xdotool mousemove $((x + w / 4)) $((y - 9)) click 1
  sleep 0.8
}
# A click into a part of a window (its id) that no window above it covers; fails
# where none shows.
showingPart() {
  local id x y w h px py wid r ax ay aw ah free seen=0 above=()
  id=$(printf '0x%x' "$1")
  read -r x y w h < <(client_of "$id")
  for wid in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //;s/,//g'); do
    ((seen)) && above+=("$(client_of "$wid")")
    [[ $(printf '0x%x' "$wid") == "$id" ]] && seen=1
  done
  for ((py = y + 12; py < y + h - 4; py += 16)); do
    for ((px = x + 12; px < x + w - 4; px += 16)); do
      free=1
      for r in "${above[@]}"; do
        read -r ax ay aw ah <<<"$r"
        if ((px >= ax - 8 && px <= ax + aw + 8 && py >= ay - 30 && py <= ay + ah + 8)); then free=0; break; fi
      done
      if ((free)); then
        xdotool mousemove "$px" "$py" click 1
        sleep 1
        return 0
      fi
    done
  done
  echo "    (no part of the window shows)"
  return 1
}

# Says what was seen after a step and counts it in TRIED, and in PASSED when the
# test (a shell condition on the stacking S_, the active window A_ and what the step
# set) holds: "ok", else why.
verdict() {
  local what="$1" test="$2" why="$3"
  S_=$(stacking_line)
  A_=$(active)
  TRIED=$((TRIED + 1))
  if eval "$test"; then
    PASSED=$((PASSED + 1))
    printf '    %-52s %s   [keys: %s] ok\n' "$what:" "$S_" "$A_"
  else
    printf '    %-52s %s   [keys: %s] %s\n' "$what:" "$S_" "$A_" "$why"
  fi
}

# Runs the command given on each screen of the list (WxH@SCALE ...), each in an X
# server of its own: sets S (the scale), SW and SH (the screen's size) and
# QT_SCALE_FACTOR, and ends the program started (APID) before the server.
each_screen() {
  local screen
  for screen in $1; do
    S=${screen#*@}
    SW=${screen%x*}
    SH=${screen%@*}
    SH=${SH#*x}
    export QT_SCALE_FACTOR=$S
    echo "${screen%@*} at ${S}x:"
    start_x "${screen%@*}"
    "$2"
    kill "${APID:-}" 2>/dev/null || true
    stop_x
  done
}
