#!/usr/bin/env bash
# try_prompt_above_help.sh: starts the editor under a real X server with a window
# manager (Xvfb + openbox, 1024x768), each case with fresh settings and a program
# whose first line the Trace cannot read, opens a window that stays on top and a
# help viewer from it (F1), clicks into the program and types a letter, then opens
# prompts from the main window: File > Close (the save prompt), F10 (Calculator),
# File > Options. Prints the stacking of the program's windows (bottom < top, "*"
# for a window that stays on top) while each prompt shows and after it is closed.
# The prompt must be last, and the windows on top must keep their "*".
# Needs the Release build (./run builds it); installs the X packages it uses. The
# clicks are at the places of the menus at 1024x768.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${EXE:-$ROOT/build/release/src/frame/korvane}"
[[ -x "$EXE" ]] || { echo "Build the program first (./run)."; exit 1; }

source "$ROOT/scripts/xsession.sh"
begin_x_session
start_x 1024x768

stacking() { echo "    $1: $(stacking_line)"; }
start() { start_editor; }
prompt() {  # NAME, then the keys or clicks that open it
  local name="$1"
  shift
  "$@"
  waitfor "^$name\$"
  stacking "$name"
  xdotool key alt+F4
  sleep 0.8
  stacking "after closing it"
}
fileItem() { xdotool mousemove 36 27 click 1; sleep 0.6; xdotool mousemove 66 "$1" click 1; }
prompts() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.4
  xdotool type q
  sleep 0.3
  prompt Confirmation fileItem 114
  prompt Calculator xdotool key F10
  prompt Options fileItem 296
}

echo "Error Report (Tools > Trace), Help from it (F1):"
start
xdotool mousemove 351 27 click 1; sleep 0.5; xdotool mousemove 376 160 click 1
waitfor '^Error Report$'
xdotool key F1
waitfor '^Help$'
prompts 600 150

echo "Coordinates Calculator (Geometry), Help from it (F1):"
start
xdotool mousemove 202 27 click 1
waitfor '^Coordinates Calculator$'
xdotool key F1
waitfor '^Help$'
prompts 900 700
