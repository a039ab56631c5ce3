#!/usr/bin/env bash
# try_lift_end.sh [ITEMS] [SCREENS]: under a real X server with a window manager
# (Xvfb + openbox), each case from a fresh start with fresh settings and a program
# whose first line the Trace cannot read, tries the end of the lift above the windows
# that stay on top:
# 1. opens windows that stay on top (the Error Report from Tools > Trace, the
#    Coordinates Calculator, the DXF window with OnTop, the report and the
#    calculator together), minimises the main window and restores it as a task bar
#    does: the main window must come back where it was, under them, not on top;
# 2. opens Find or Replace above the Error Report, the Coordinates Calculator or the
#    DXF window with OnTop, then closes the window on top: the box must be an
#    ordinary window of the main window again (no "*", owned by the main window), and
#    a window of another program activated then (xmessage) must lie above it; a help
#    viewer asked with F1 from Find above the report must be ordinary once the report
#    has closed, and Find and that viewer must lie above the main window once the
#    report has closed after the main window was minimised and restored;
# 3. F9 with Find open after the report has closed, then a click into the program:
#    the main window above the DXF window, neither on top; the Coordinates
#    Calculator, F9, Ctrl+F, then the calculator closed: neither on top; Find above
#    the report, the DXF window with OnTop, the report closed, then OnTop unticked:
#    Find stays under the DXF window, which keeps the keys, neither on top;
# 4. the Coordinates Calculator or the Error Report, F1 there, a click into a
#    program the Trace can read and Tools > Trace: the Trace on top with the keys;
# 5. Find, Replace and a help viewer asked from Find above the Error Report, the
#    Coordinates Calculator or the DXF window with OnTop, their title bars clicked in
#    each order, then the window on top closed (activated and Alt+F4, or from a task
#    bar): the three ordinary again, above the main window in the order they lay, the
#    one clicked last with the keys; Find above a window on top while another
#    program (xmessage) has the keys, the window on top closed from a task bar: Find
#    under the other program;
# 6. Find, Replace or a help viewer asked from Find, with no window on top or above
#    the Error Report or the Coordinates Calculator, then a click into the program and
#    a modal window (the Calculator, Options, the Trace, the save prompt): the main
#    window minimised and restored as a task bar does must leave the windows as they
#    lay, the modal window above the box with the keys, the box lifted only where it
#    was before.
# Prints the stacking of the windows (bottom < top, "*" for a window that stays on
# top) and "ok" or what is wrong. ITEMS chooses the items ("1 2 3 4 5 6" when left out),
# SCREENS the screens ("1024x768@1 1280x1024@1 1920x1080@2" when left out: WxH@SCALE,
# SCALE 2 with QT_SCALE_FACTOR=2). Needs the Release build (./run builds it);
# installs the X packages it uses. The clicks are at the places of the menus at 1x,
# scaled.
set -euo pipefail
shopt -s extglob
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${EXE:-$ROOT/build/release/src/frame/korvane}"
[[ -x "$EXE" ]] || { echo "Build the program first (./run)."; exit 1; }

source "$ROOT/scripts/xsession.sh"
begin_x_session x11-apps wmctrl
ITEMS="${1:-1 2 3 4 5 6}"
SCREENS="${2:-1024x768@1 1280x1024@1 1920x1080@2}"
PASSED=0
TRIED=0

programBeside() {  # a click into the program beside the window named
  local x y w h p px py
  read -r x y w h < <(client_of "$(window "$1")")
  for p in "$((SW - 74)) $((SH - 48))" "$((74 * S)) $((SH - 48))" "$((SW - 74)) $((120 * S))"; do
    read -r px py <<<"$p"
    if ((px < x - 10 || px > x + w + 10 || py < y - 40 || py > y + h + 10)); then
      xdotool mousemove "$px" "$py" click 1
      sleep 0.4
      return
    fi
  done
}
closeWindow() { wmctrl -ic "$(window "$1")"; sleep 1; }
owner() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
hex() { printf '0x%x' "$1"; }

reportAndCalculator() { errorReport; program; coordinatesCalculator; }
closeOnTop() {
  case $1 in
  errorReport) closeWindow '^Error Report$' ;;
  coordinatesCalculator) closeWindow '^Coordinates Calculator$' ;;
  dxfOnTop) closeWindow '^DXF Drawing' ;;
  esac
}

# Whether window A lies under window B in the stacking line S_.
under() { [[ " < $S_ < " == *" < $1"?(\*)" <"*" $2"?(\*)" < "* ]]; }

item1() {
  echo "  1. The main window minimised and restored:"
  for setup in errorReport coordinatesCalculator dxfOnTop reportAndCalculator; do
    start_editor
    $setup
    local m
    m=$(window '^Quillmark')
    xdotool windowminimize "$m"
    sleep 1
    xdotool windowactivate "$m"
    sleep 1
    verdict "restored, $setup" '[[ $S_ != *"Quillmark*"* && ${S_%% < *} == Quillmark ]]' "THE MAIN WINDOW IS LIFTED"
  done
}

# A fresh start, the Error Report, Find and a help viewer asked from Find.
helpFromFindAboveReport() {
  start_editor
  errorReport
  program
  xdotool key ctrl+f
  waitfor '^Find$'
  xdotool key F1
  waitfor '^Help$'
}

item2() {
  echo "  2. Find and Replace once the window on top has closed:"
  local setup box b m xm
  for setup in errorReport coordinatesCalculator dxfOnTop; do
    for box in Find Replace; do
      start_editor
      $setup
      program
      [[ $box == Find ]] && xdotool key ctrl+f || xdotool key ctrl+r
      waitfor "^$box\$"
      verdict "$box above, $setup" '[[ ${S_##* < } == "$box*" && $A_ == "$box" ]]' "NOT ON TOP WITH THE KEYS"
      closeOnTop "$setup"
      b=$(window "^$box\$")
      m=$(window '^Quillmark')
      verdict "$box, $setup closed" '[[ $S_ != *"$box*"* && $(owner $b) == $(hex $m) ]]' "STILL LIFTED OR NOT OWNED"
      xmessage -geometry 300x100+$((300 * S))+$((300 * S)) "another program" >/dev/null 2>&1 &
      xm=$!
      xdotool search --sync --onlyvisible --name '^xmessage' windowactivate >/dev/null 2>&1
      sleep 1
      verdict "$box, another program activated" 'under "$box" xmessage' "OVER THE OTHER PROGRAM"
      kill "$xm" 2>/dev/null || true
    done
  done
  helpFromFindAboveReport
  verdict "Help from the lifted Find" '[[ ${S_##* < } == "Help*" ]]' "NOT ON TOP"
  closeOnTop errorReport
  verdict "Help, the report closed" '[[ $S_ != *"*"* ]]' "STILL LIFTED"
  closeWindow '^Find$'
  verdict "Help, Find closed" '[[ $S_ != *"*"* ]]' "STILL LIFTED"
  helpFromFindAboveReport
  m=$(window '^Quillmark')
  xdotool windowminimize "$m"
  sleep 1
  xdotool windowactivate "$m"
  sleep 1
  closeOnTop errorReport
  verdict "Find and Help, main restored, the report closed" \
    'under Quillmark Find && under Find Help && [[ $S_ != *"*"* ]]' "UNDER THE MAIN WINDOW OR STILL LIFTED"
}

item3() {
  echo "  3. Windows asked while a lifted window is open:"
  start_editor
  errorReport
  program
  xdotool key ctrl+f
  waitfor '^Find$'
  closeOnTop errorReport
  program
  xdotool key F9
  waitfor '^DXF Drawing'
  programBeside '^DXF Drawing'
  verdict "Find, report closed, F9, program" 'under "DXF Drawing" Quillmark && [[ $S_ != *"*"* ]]' \
    "THE PROGRAM UNDER THE DXF WINDOW"
  start_editor
  coordinatesCalculator
  program
  xdotool key F9
  waitfor '^DXF Drawing'
  program
  xdotool key ctrl+f
  waitfor '^Find$'
  closeOnTop coordinatesCalculator
  verdict "Calculator, F9, Find, Calculator closed" '[[ $S_ != *"*"* ]]' "A WINDOW LIFTED"
  start_editor
  errorReport
  program
  xdotool key ctrl+f
  waitfor '^Find$'
  program
  dxfOnTop
  closeOnTop errorReport
  xdotool windowactivate "$(dxf)"
  sleep 0.8
  onTopBox
  verdict "Find, DXF OnTop, report closed, OnTop unticked" \
    'under Quillmark Find && under Find "DXF Drawing" && [[ $S_ != *"*"* && $A_ == "DXF Drawing"* ]]' \
    "FIND OVER THE DXF WINDOW, OR A WINDOW LIFTED"
}

item4() {
  echo "  4. The Trace under a help viewer:"
  local setup
  for setup in coordinatesCalculator errorReport; do
    start_editor
    $setup
    xdotool key F1
    waitfor '^Help$'
    program
    xdotool key ctrl+Home shift+Down Delete  # the line the Trace cannot read
    sleep 0.3
    toolsItem 160
    waitfor '^Trace$'
    verdict "Trace, Help from $setup" '[[ ${S_##* < } == "Trace*" && $A_ == Trace ]]' "NOT ON TOP WITH THE KEYS"
  done
}

# Find, Replace and a help viewer asked from Find above the window on top, moved
# apart so that no one covers another.
threeAbove() {
  program
  xdotool key ctrl+f
  waitfor '^Find$'
  program
  xdotool key ctrl+r
  waitfor '^Replace$'
  titleBar "$(window '^Find$')"
  xdotool key F1
  waitfor '^Help$'
  xdotool windowmove "$(window '^Find$')" $((10 * S)) $((100 * S))
  xdotool windowmove "$(window '^Replace$')" $((10 * S)) $((260 * S))
  xdotool windowmove "$(window '^Help$')" $((440 * S)) $((100 * S))
  sleep 0.8
}

item5() {
  echo "  5. Find, Replace and a help viewer clicked in each order, then the window on top closed:"
  local setup order a b c how
  for setup in errorReport coordinatesCalculator dxfOnTop; do
    for order in "Find Replace Help" "Find Help Replace" "Replace Find Help" "Replace Help Find" \
      "Help Find Replace" "Help Replace Find"; do
      for how in "with Alt+F4" "from a task bar"; do
        # From a task bar: the first two orders.
        [[ $how == "from a task bar" && $order != "Find Replace Help" && $order != "Replace Find Help" ]] && continue
        start_editor
        $setup
        threeAbove
        for a in $order; do titleBar "$(window "^$a\$")"; done
        read -r a b c <<<"$order"
        if [[ $how == "with Alt+F4" ]]; then
          xdotool windowactivate --sync "$(window "^$(onTopName "$setup")")"
          sleep 0.6
          xdotool key alt+F4
          sleep 1
        else
          closeOnTop "$setup"
        fi
        verdict "$order clicked, $setup closed $how" '[[ $S_ == *"Quillmark < $a < $b < $c" && $A_ == "$c" ]]' \
          "NOT AS THEY LAY, OR THE KEYS ELSEWHERE"
      done
    done
    # Another program has the keys as the window on top closes: Find stays under it.
    start_editor
    $setup
    program
    xdotool key ctrl+f
    waitfor '^Find$'
    xmessage -geometry 300x100+$((300 * S))+$((300 * S)) "another program" >/dev/null 2>&1 &
    local xm=$!
    xdotool search --sync --onlyvisible --name '^xmessage' windowactivate >/dev/null 2>&1
    sleep 1
    closeOnTop "$setup"
    verdict "Find, another program active, $setup closed" 'under Find xmessage && [[ $S_ != *"Find*"* ]]' \
      "FIND OVER THE OTHER PROGRAM, OR STILL LIFTED"
    kill "$xm" 2>/dev/null || true
  done
}

# A modal window asked from the program, which has the keys: the Calculator (F10),
# Options, the Trace or the save prompt (the program changed, then File > Close).
modalWindow() {
  case $1 in
  Calculator) xdotool key F10 ;;
  Options) fileItem 296 ;;
  Trace) toolsItem 160 ;;
  Confirmation) xdotool key End; xdotool type q; fileItem 114 ;;
  esac
  waitfor "^$1\$"
}

item6() {
  echo "  6. The main window minimised and restored under a modal window:"
  local setup box modal before m
  for setup in none errorReport coordinatesCalculator; do
    for box in Find Replace Help; do
      for modal in Calculator Options Trace Confirmation; do
        start_editor
        [[ $setup != none ]] && $setup
        program
        xdotool key ctrl+Home shift+Down Delete  # the line the Trace cannot read
        sleep 0.3
        if [[ $box == Replace ]]; then
          xdotool key ctrl+r
        else
          xdotool key ctrl+f
          waitfor '^Find$'
          [[ $box == Help ]] && xdotool key F1
        fi
        waitfor "^$box\$"
        programBeside "^$box\$"
        modalWindow "$modal"
        before=$(stacking_line)
        m=$(window '^Quillmark')
        xdotool windowminimize "$m"
        sleep 1
        xdotool windowactivate "$m"
        sleep 1.2
        verdict "$box, $modal, ${setup/#none/no window on top}" '[[ $S_ == "$before" && $A_ == "$modal" ]]' \
          "NOT AS THEY LAY (before: $before), OR THE KEYS ELSEWHERE"
      done
    done
  done
}

items() {
  local item
  for item in $ITEMS; do
    # At 2x, items 1, 2, 5 and 6.
    if ((S > 1)) && [[ $item != [1256] ]]; then continue; fi
    "item$item"
  done
}
each_screen "$SCREENS" items
echo "$PASSED of $TRIED as they should be"
