#!/usr/bin/env bash
# try_above_on_top.sh [PARTS]: under a real X server with a window manager (Xvfb + openbox,
# 1024x768), each case from a fresh start with fresh settings and a program whose
# first line the Trace cannot read:
# 1. opens a window that stays on top (the Error Report from Tools > Trace, a Help
#    viewer asked from it with F1, the Coordinates Calculator, the DXF window with
#    OnTop ticked), clicks into the program and presses Ctrl+F or Ctrl+R; once more
#    with Find opened before the Error Report came;
# 2. opens the DXF window (F9), moves it to the middle of the screen, ticks OnTop
#    and unticks it, and says where its frame is after each and which window has
#    the keys;
# 3. under each window on top of part 1 (the DXF window with OnTop: F9 brings it to
#    the front again), asks for each other window the user can open from the program: the DXF window, Upload,
#    DownLoad, the G Code Help, Options, Engraving, Mirror X and the field calculator
#    of a cycle panel ("=" in its first field).
# Prints the stacking of the program's windows (bottom < top, "*" for a window that
# stays on top) and the active window; "ok" where the window asked for is the top one
# and has the keys. PARTS chooses the parts to run ("1 2 3" when left out), SETUPS
# the windows on top of parts 1 and 3 ("errorReport helpFromReport
# coordinatesCalculator dxfOnTop" when not set). Needs the Release build (./run
# builds it); installs the X packages it uses. The clicks are at the places of the
# menus at 1024x768.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${EXE:-$ROOT/build/release/src/frame/korvane}"
[[ -x "$EXE" ]] || { echo "Build the program first (./run)."; exit 1; }

source "$ROOT/scripts/xsession.sh"
begin_x_session
start_x 1024x768
PARTS="${1:-1 2 3}"
PASSED=0
TRIED=0

# Reports the stacking after a window was asked for; ok when the window whose name
# matches is on top of every other window of the program and is the active one.
check() {
  local what="$1" pattern="$2" s top act verdict
  timeout 5 xdotool search --sync --onlyvisible --name "$pattern" >/dev/null || true
  sleep 0.8
  s=$(stacking_line)
  top=${s##* < }
  top=${top%\*}
  act=$(active)
  TRIED=$((TRIED + 1))
  if [[ $top =~ $pattern && $act =~ $pattern ]]; then
    verdict="ok"
    PASSED=$((PASSED + 1))
  else
    verdict="NOT ON TOP WITH THE KEYS"
  fi
  printf '    %-34s %s   [keys: %s] %s\n' "$what:" "$s" "$act" "$verdict"
}
start() { start_editor; }
fileItem() { menu 36 66 "$1"; }
toolsItem() { menu 351 376 "$1"; }
cycle() {  # MacroCycles > Drilling > LineAtAngle
  xdotool mousemove 284 27 click 1
  sleep 0.6
  xdotool mousemove 300 48
  sleep 0.6
  xdotool mousemove 466 48 click 1
}
program() { xdotool mousemove 950 720 click 1; sleep 0.4; }  # a place of the program no window covers
# The DXF window's OnTop box, from the window's client corner.
dxf() { xdotool search --onlyvisible --name '^DXF Drawing' | head -n 1; }
onTopBox() {
  local x y w h
  read -r x y w h < <(client_of "$(dxf)")
  xdotool mousemove $((x + 526)) $((y + 333)) click 1
  sleep 1
}
frame_of() {
  local id x y w h ext l r t b
  id=$(dxf)
  read -r x y w h < <(client_of "$id")
  ext=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //;s/ //g')
  IFS=, read -r l r t b <<<"$ext"
  echo "$((x - l)),$((y - t)) $((w + l + r))x$((h + t + b))"
}

errorReport() { toolsItem 160; waitfor '^Error Report$'; }
helpFromReport() { errorReport; xdotool key F1; waitfor '^Help$'; }
coordinatesCalculator() { xdotool mousemove 202 27 click 1; waitfor '^Coordinates Calculator$'; }
# The DXF window, moved off the menu bar, with OnTop ticked.
dxfOnTop() { xdotool key F9; waitfor '^DXF Drawing'; xdotool windowmove "$(dxf)" 150 120; sleep 0.8; onTopBox; }

if [[ $PARTS == *1* ]]; then
echo "1. Find and Replace under a window that stays on top:"
for setup in ${SETUPS:-errorReport helpFromReport coordinatesCalculator dxfOnTop}; do
  for box in Find Replace; do
    start
    $setup
    program
    [[ $box == Find ]] && xdotool key ctrl+f || xdotool key ctrl+r
    check "$box, $setup" "^$box\$"
  done
done
start
xdotool key ctrl+f
waitfor '^Find$'
errorReport
program
xdotool key ctrl+f
check "Find open before, errorReport" '^Find$'
fi

if [[ $PARTS == *2* ]]; then
echo "2. OnTop in the DXF window:"
start
xdotool key F9
waitfor '^DXF Drawing'
xdotool windowmove "$(dxf)" 150 120
sleep 1
echo "    moved:      frame $(frame_of)   $(stacking_line)   [keys: $(active)]"
onTopBox
echo "    ticked:     frame $(frame_of)   $(stacking_line)   [keys: $(active)]"
onTopBox
echo "    unticked:   frame $(frame_of)   $(stacking_line)   [keys: $(active)]"
program
echo "    program:    frame $(frame_of)   $(stacking_line)   [keys: $(active)]"
fi

if [[ $PARTS == *3* ]]; then
echo "3. The other windows asked for under a window that stays on top:"
for setup in ${SETUPS:-errorReport helpFromReport coordinatesCalculator dxfOnTop}; do
  echo "  $setup:"
  start; $setup; program; xdotool key F9; check "DXF window (F9)" '^DXF Drawing'
  start; $setup; program; fileItem 272; check "Upload" '^Communication'
  start; $setup; program; fileItem 92; check "DownLoad" '^Communication'
  start; $setup
  program; xdotool key alt+e; sleep 0.3; xdotool key Return; sleep 0.3
  program; xdotool key ctrl+Home Right; check "G Code Help (offer)" '^G Code Help'
  start; $setup; program; fileItem 296; check "Options" '^Options$'
  start; $setup; program; toolsItem 136; check "Engraving" '^Engraving'
  start; $setup; program; toolsItem 250; check "Mirror X" 'MIRROR'
  start; $setup; program; cycle; sleep 0.8; xdotool type '='
  check "field calculator of a cycle panel" '^Calculator$'
done
fi
echo "$PASSED of $TRIED on top with the keys"
