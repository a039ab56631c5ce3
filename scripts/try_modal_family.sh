#!/usr/bin/env bash
# try_modal_family.sh [ITEMS] [SCREENS]: under a real X server with a window manager
# (Xvfb + openbox), each case from a fresh start with fresh settings, tries the
# windows the program shows from a modal window (the Calculator, Options, the Trace,
# a message box, the Speed Feed Calculator ...), which stay on top of their own:
# 1. F1 in the Calculator (F10), in Options and in the Trace, also under the
#    Coordinates Calculator and the DXF window with OnTop, in the Calculator's
#    "Invalid expression" box and in a box shown while the Error Report shows (F11
#    with no database alias);
# 2. the Trace's "G Code Set Up" (also under the Error Report, the Coordinates
#    Calculator and the DXF window with OnTop) and "Trace  Window Setup": a number
#    typed into a field of the dialog, which is closed with its own button, with
#    Escape and with Alt+F4;
# 3. the other windows asked from a modal window or from a window of one: F1 in the
#    About box, the Speed Feed Calculator, the save prompt, the Trace's two dialogs
#    and the box of View Set UP, the font dialog of Options, the Save dialog of
#    DownLoad and the Communication window (Upload and a send from the command line,
#    /S); the field calculator asked with "=" in a field of Options and of View Set
#    UP, the font dialog of Options and the Save dialog of DownLoad themselves;
# 4. under the Coordinates Calculator or the DXF window with OnTop, moved partly off
#    the screen, F1 in Options, the Calculator or the Trace, and the Calculator's
#    box under the DXF window: after the windows of the modal window were clicked in
#    each order, a click (and a second one) into the part of the window on top that
#    shows must leave the stacking as it was, the modal window's family above it;
# 5. the Trace (also under the Error Report, the Coordinates Calculator and the DXF
#    window with OnTop) with "G Code Set Up" or "Trace  Window Setup" open, which
#    switch it off: a click into a field of the dialog, then one on the Trace's
#    greyed button of the other dialog must leave the dialog on top with the keys;
#    Escape then closes the dialog alone, the Trace active again, and keys typed
#    instead reach the dialog's field; the same after the main window was minimised
#    and restored; with a help viewer asked from the dialog, clicks
#    into the Trace as in item 4 leave the stacking as it was.
# Each window of items 1-3 must come up on top with the keys, take a click into it and the keys
# typed then (Ctrl+A Ctrl+C put what it holds on the clipboard), and close alone,
# the window it was asked from active again. Prints the stacking of the windows
# (bottom < top, "*" for a window that stays on top), the window with the keys and
# "ok" or what is wrong. ITEMS chooses the items ("1 2 3 4 5" when left out), SCREENS
# the screens ("1024x768@1 1920x1080@2" when left out: WxH@SCALE, SCALE 2 with
# QT_SCALE_FACTOR=2; at 2x only items 1, 4 and 5). Needs the Release build (./run builds it);
# installs the X packages it uses. The clicks are at the places of the menus and
# controls at 1x, scaled.
set -euo pipefail
shopt -s extglob
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${EXE:-$ROOT/build/release/src/frame/korvane}"
ALIAS="${ALIAS:-$ROOT/build/release/src/companions/alias/alias}"
[[ -x "$EXE" && -x "$ALIAS" ]] || { echo "Build the programs first (./run)."; exit 1; }

source "$ROOT/scripts/xsession.sh"
begin_x_session xclip
ITEMS="${1:-1 2 3 4 5}"
SCREENS="${2:-1024x768@1 1920x1080@2}"
PASSED=0
TRIED=0
READABLE=$'G0 X10 Y10\r\nG1 X20 F100\r\n'  # a program the Trace reads
TOPIC=$'*?\n?*'  # a help topic: its title, then its text (a field holds one line)

hexId() { printf '0x%x' "$1"; }
# The window the program showed last, the top one and the one with the keys.
newest() { xprop -root _NET_CLIENT_LIST | sed 's/.*# //;s/,//g' | tr ' ' '\n' | tail -n 1; }
topWindow() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //;s/,//g' | tr ' ' '\n' | tail -n 1; }
activeWindow() { hexId "$(xdotool getactivewindow 2>/dev/null || echo 0)"; }
listed() { xprop -root _NET_CLIENT_LIST | sed 's/.*# //;s/,//g' | tr ' ' '\n' | grep -qx "$1"; }
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
# Waits for a new window of the program, shown after the window given.
waitNew() {
  local before="$1" i
  for i in $(seq 50); do
    [[ $(newest) != "$before" ]] && break
    sleep 0.1
  done
  sleep 0.8
}
# A place in the client area of a window, given at 1x from its corner.
inWindow() {
  local x y w h
  read -r x y w h < <(client_of "$1")
  xdotool mousemove $((x + $2 * S)) $((y + $3 * S))
}
inMiddle() {
  local x y w h
  read -r x y w h < <(client_of "$1")
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
}

# The window just shown (ID), asked from the window FROM: on top with the keys; a
# click at X Y of its client area (at 1x; its middle for "-") and the KEYS typed
# then leave on the clipboard a text that CLIP (a pattern) matches; closed with
# CLOSE (keys, or "click X Y"), it is gone and FROM has the keys again.
tryWindow() {
  local what="$1" id="$2" from="$3" cx="$4" cy="$5" keys="$6" clip="$7" close="$8"
  verdict "$what, shown" '[[ $(topWindow) == "$id" && $(activeWindow) == "$id" ]]' "NOT ON TOP WITH THE KEYS"
  printf none | xclip -selection clipboard
  if [[ $cx == - ]]; then inMiddle "$id"; else inWindow "$id" "$cx" "$cy"; fi
  xdotool click 1
  sleep 0.3
  # shellcheck disable=SC2086
  xdotool key --delay 80 $keys ctrl+a ctrl+c
  sleep 0.5
  verdict "$what, a click and keys" '[[ $(activeWindow) == "$id" && $(clipboard) == $clip ]]' \
    "THE CLICK OR THE KEYS DID NOT REACH IT (clipboard: $(clipboard | head -c 30))"
  if [[ $close == click* ]]; then
    read -r _ cx cy <<<"$close"
    inWindow "$id" "$cx" "$cy"
    xdotool click 1
  else
    # shellcheck disable=SC2086
    xdotool key $close
  fi
  sleep 1
  verdict "$what, closed with ${close%% *}" '! listed "$id" && listed "$from" && [[ $(activeWindow) == "$from" ]]' \
    "NOT CLOSED ALONE, OR THE WINDOW ASKED FROM NOT ACTIVE"
}

# F1 in the window with the keys: the Help viewer must take a click and keys and
# close alone (Alt+F4 unless told otherwise).
helpFrom() {
  local what="$1" close="${2:-alt+F4}" from last
  from=$(activeWindow)
  last=$(newest)
  xdotool key F1
  waitNew "$last"
  tryWindow "Help from $what" "$(newest)" "$from" - - "" "$TOPIC" "$close"
}

# The modal windows, each opened from a fresh start and left with the keys.
# A fresh start on a program the Trace reads, under the window on top given (a
# function of xsession.sh; none when left out).
fresh() {
  start_editor "$READABLE"
  program
  if [[ ${1:-none} != none ]]; then "$1"; program; fi
}
calculator() { fresh "${1:-}"; xdotool key F10; waitfor '^Calculator$'; }
options() { fresh "${1:-}"; fileItem 296; waitfor '^Options$'; }
trace() { fresh "${1:-}"; toolsItem 160; waitfor '^Trace$'; }
invalidExpression() {
  local last
  calculator
  last=$(newest)
  xdotool type '1+'
  xdotool key Return
  waitNew "$last"
}
boxUnderReport() {  # F11 with no database alias, the Error Report showing
  local last
  start_editor
  toolsItem 160
  waitfor '^Error Report$'
  program
  last=$(newest)
  xdotool key F11
  waitNew "$last"
}

item1() {
  echo "  1. F1 in a modal window:"
  local setup under
  for setup in none coordinatesCalculator dxfOnTop; do
    under=""
    [[ $setup != none ]] && under=", $setup"
    calculator "$setup"; helpFrom "the Calculator$under"
    options "$setup"; helpFrom "Options$under"
    trace "$setup"; helpFrom "the Trace$under"
  done
  invalidExpression; helpFrom "the Invalid expression box"
  boxUnderReport; helpFrom "the box of F11 under the Error Report"
}

# The Trace's dialogs: a button of the Trace's panel, at 1x from the right edge and
# the top of its client area.
traceButton() {
  local x y w h
  read -r x y w h < <(client_of "$(window '^Trace$')")
  xdotool mousemove $((x + w - 89 * S)) $((y + $1 * S)) click 1
}
gcodeSetUp() { traceButton 376; waitfor '^G Functions Set Up$'; }
viewSetUp() { traceButton 351; waitfor '^View Set UP$'; }

# The Trace opened under a window that stays on top of its own (none, the Error
# Report, the Coordinates Calculator, the DXF window with OnTop).
traceUnder() {
  case $1 in
  errorReport)
    start_editor
    errorReport
    program
    xdotool key ctrl+Home shift+Down Delete  # the line the Trace cannot read
    sleep 0.3
    toolsItem 160
    waitfor '^Trace$'
    ;;
  *) trace "$1" ;;
  esac
}

item2() {
  echo "  2. The Trace's two dialogs:"
  local close t setup what
  for setup in none errorReport coordinatesCalculator dxfOnTop; do
    what="G Functions Set Up"
    [[ $setup != none ]] && what+=", $setup"
    for close in "click 348 396" Escape alt+F4; do
      traceUnder "$setup"
      t=$(activeWindow)
      gcodeSetUp
      tryWindow "$what" \
        "$(hexId "$(window '^G Functions Set Up$')")" "$t" 373 55 \
        "End BackSpace BackSpace BackSpace 5 5" "55*" "$close"  # the masked field copies its blanks
    done
  done
  for close in "click 239 311" Escape alt+F4; do
    trace
    t=$(activeWindow)
    viewSetUp
    tryWindow "View Set UP" "$(hexId "$(window '^View Set UP$')")" "$t" 239 248 "ctrl+a 1 2" 12 "$close"
  done
}

# A window asked by the keys or clicks given, from the window with the keys.
asked() {  # WHAT, then the command that asks for it; the rest as tryWindow's
  local what="$1" ask="$2" from last
  shift 2
  from=$(activeWindow)
  last=$(newest)
  eval "$ask"
  waitNew "$last"
  tryWindow "$what" "$(newest)" "$from" "$@"
}

# Ends the editor as the user does (it writes its settings then), and starts it
# again with the settings kept and the arguments given.
closeEditor() { program; xdotool key alt+F4; wait "${APID:-}" 2>/dev/null || true; }
launchEditor() {
  KORVANE_REGISTRY="$WORK/cfg/registry.json" "$EXE" "$@" >/dev/null 2>&1 &
  APID=$!
  xdotool search --sync --onlyvisible --name '^Quillmark' >/dev/null
  sleep 1
}
# Clicks at a place of the window with the keys, given at 1x from its client corner.
clickIn() { inWindow "$(activeWindow)" "$1" "$2"; xdotool click 1; sleep 0.3; }

item3() {
  echo "  3. The other windows asked from a modal window or a window of one:"
  local last
  start_editor "$READABLE"; program; menu 539 567 138; waitfor '^About'; helpFrom "the About box"
  # The Speed Feed Calculator needs the database alias: alias registers it from the
  # settings the editor wrote as it closed.
  start_editor "$READABLE"; closeEditor
  KORVANE_REGISTRY="$WORK/cfg/registry.json" "$ALIAS" >/dev/null 2>&1 || true
  launchEditor "$WORK/a.ngc"
  program; xdotool key F11; waitfor '^Speed Feed Calculator'; helpFrom "the Speed Feed Calculator"
  start_editor "$READABLE"; program; xdotool type q; fileItem 114; waitfor '^Confirmation$'
  helpFrom "the save prompt"
  trace; gcodeSetUp; helpFrom "G Functions Set Up"
  trace; viewSetUp; helpFrom "View Set UP"
  trace; viewSetUp; clickIn 239 248; xdotool key ctrl+a BackSpace
  last=$(newest); xdotool key Return; waitNew "$last"
  helpFrom "the box of View Set UP (OK, no screen size)"
  trace; viewSetUp; clickIn 239 248; xdotool key ctrl+a
  asked "the field calculator of View Set UP" "xdotool type =" 280 173 "ctrl+a 2 asterisk 3" '2\*3' Return
  options; clickIn 473 80; xdotool key ctrl+a
  asked "the field calculator of Options" "xdotool type =" 280 173 "ctrl+a 4" 4 Return
  options; asked "the font dialog of Options" "clickIn 130 96" 618 45 "ctrl+a 1 2" 12 Escape  # its size
  options; clickIn 130 96; waitfor '^Font$'; helpFrom "the font dialog of Options"
  start_editor "$READABLE"; program; fileItem 272; waitfor '^Communication'; helpFrom "Upload"
  start_editor "$READABLE"; program; fileItem 92; waitfor '^Communication'
  asked "the Save dialog of DownLoad" "clickIn 621 516" 310 358 "ctrl+a O 1 2" 'O12*' Escape
  start_editor "$READABLE"; program; fileItem 92; waitfor '^Communication'
  clickIn 621 516; waitfor '^Save As$'; helpFrom "the Save dialog of DownLoad"
  start_editor "$READABLE"; closeEditor; launchEditor /S "$WORK/a.ngc"; waitfor '^Communication'
  helpFrom "the Communication window of /S"
}

# A modal window with the windows of its family (a help viewer, a box) above a window
# on top of its own that it blocks: a click into the part of that window that shows
# brings the modal window up again, and the windows keep the order they lay in,
# the family above the window clicked. Before the click, the windows of the family
# are clicked in each order (activated: the window manager raises them the same).
blockedClicks() {  # WHAT, the window on top (a name), the family's names
  local what="$1" blocked="$2" pre before shown
  shift 2
  for pre in - "$@"; do
    [[ $pre != - ]] && { xdotool windowactivate --sync "$(window "^$pre\$")"; sleep 0.6; }
    before=$(stacking_line)
    shown=0
    showingPart "$(window "^$blocked")" && shown=1
    verdict "$what, ${pre/#-/nothing} clicked, a click into ${blocked%\$}" '((shown)) && [[ $S_ == "$before" ]]' \
      "THE WINDOWS MOVED (before: $before)"
  done
  shown=0
  showingPart "$(window "^$blocked")" && shown=1
  verdict "$what, a second click into ${blocked%\$}" '((shown)) && [[ $S_ == "$before" ]]' \
    "THE WINDOWS MOVED (before: $before)"
}

item4() {
  echo "  4. A click into a window on top that a modal window blocks:"
  local setup modal last
  for setup in coordinatesCalculator dxfOnTop; do
    for modal in Options Calculator Trace; do
      # At 2x, Options under the DXF window.
      if ((S > 1)) && [[ $setup$modal != dxfOnTopOptions ]]; then continue; fi
      fresh "$setup"
      # Partly off the screen's bottom left corner, where the modal window leaves
      # some of it showing.
      xdotool windowmove "$(window "^$(onTopName "$setup")")" 0 $((SH - 240 * S))
      sleep 0.8
      case $modal in
      Options) fileItem 296 ;;
      Calculator) xdotool key F10 ;;
      Trace) toolsItem 160 ;;
      esac
      waitfor "^$modal\$"
      last=$(newest)
      xdotool key F1
      waitNew "$last"
      blockedClicks "F1 in $modal" "$(onTopName "$setup")" "$modal" Help
    done
  done
  ((S > 1)) && return
  calculator dxfOnTop
  last=$(newest)
  xdotool type '1+'
  xdotool key Return
  waitNew "$last"
  blockedClicks "the Invalid expression box of the Calculator" "DXF Drawing" Calculator
}

# A click on the Trace while one of its set-up dialogs switches it off. The dialog's
# field clicked first, then the greyed button of the other dialog on the Trace.
item5() {
  echo "  5. A click on the Trace that its set-up dialogs switch off:"
  local setup dialog after t d what last m
  for setup in none errorReport coordinatesCalculator dxfOnTop; do
    for dialog in "G Functions Set Up" "View Set UP"; do
      for after in Escape typing restored; do
        what="$dialog"
        [[ $setup != none ]] && what+=", $setup"
        traceUnder "$setup"
        t=$(hexId "$(window '^Trace$')")
        if [[ $dialog == "View Set UP" ]]; then
          viewSetUp
          d=$(hexId "$(window '^View Set UP$')")
          inWindow "$d" 239 248
        else
          gcodeSetUp
          d=$(hexId "$(window '^G Functions Set Up$')")
          inWindow "$d" 373 55
        fi
        xdotool click 1
        sleep 0.3
        [[ $dialog == "View Set UP" ]] && traceButton 376 || traceButton 351
        sleep 1
        verdict "$what, a click on the Trace" '[[ $(topWindow) == "$d" && $(activeWindow) == "$d" ]]' \
          "THE TRACE TOOK THE KEYS, OR THE DIALOG NOT ON TOP"
        if [[ $after == restored ]]; then
          # The main window minimised and restored, then the Trace clicked again.
          m=$(window '^Quillmark')
          xdotool windowminimize "$m"
          sleep 1
          xdotool windowactivate "$m"
          sleep 1.2
          verdict "$what, the main window restored" '[[ $(topWindow) == "$d" && $(activeWindow) == "$d" ]]' \
            "THE DIALOG NOT ON TOP WITH THE KEYS"
          [[ $dialog == "View Set UP" ]] && traceButton 376 || traceButton 351
          sleep 1
          verdict "$what, restored, a click on the Trace" '[[ $(topWindow) == "$d" && $(activeWindow) == "$d" ]]' \
            "THE TRACE TOOK THE KEYS, OR THE DIALOG NOT ON TOP"
        fi
        if [[ $after == @(Escape|restored) ]]; then
          xdotool key Escape
          sleep 1
          verdict "$what, then Escape" '! listed "$d" && listed "$t" && [[ $(activeWindow) == "$t" ]]' \
            "NOT CLOSED ALONE, OR THE TRACE NOT ACTIVE"
        else
          printf none | xclip -selection clipboard
          if [[ $dialog == "View Set UP" ]]; then
            xdotool key --delay 80 ctrl+a 1 2 ctrl+a ctrl+c
          else
            xdotool key --delay 80 End BackSpace BackSpace BackSpace 5 5 ctrl+a ctrl+c
          fi
          sleep 0.5
          verdict "$what, then keys" \
            'listed "$t" && [[ $(activeWindow) == "$d" && $(clipboard) == @(12|55*) ]]' \
            "THE KEYS DID NOT REACH THE DIALOG (clipboard: $(clipboard | head -c 30))"
        fi
      done
    done
  done
  # A help viewer asked from the dialog stays above the Trace clicked.
  for dialog in "G Functions Set Up" "View Set UP"; do
    trace
    [[ $dialog == "View Set UP" ]] && viewSetUp || gcodeSetUp
    last=$(newest)
    xdotool key F1
    waitNew "$last"
    blockedClicks "F1 in $dialog" 'Trace$' "$dialog" Help
  done
}

items() {
  local item
  for item in $ITEMS; do
    if ((S > 1)) && [[ $item != [145] ]]; then continue; fi
    "item$item"
  done
}
each_screen "$SCREENS" items
echo "$PASSED of $TRIED as they should be"
