#!/usr/bin/env bash
# try_gcode_help_offer.sh [RUNS] [DELAY]: starts the editor RUNS times (20) under a
# real X server with a window manager (Xvfb + openbox, 1920x1080 at QT_SCALE_FACTOR=2),
# each time with fresh settings and a program starting "G21"; DELAY seconds (1) after
# the main window shows it turns on Edit > Show G Code Help and puts the caret after
# the "G". Prints where the G Code Help's frame came, one line a run, and how many
# runs it came beside the speed bar (right edge of the screen, below the bars).
# Needs the Release build (./run builds it); installs the X packages it uses.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-20}"
DELAY="${2:-1}"
EXE="$ROOT/build/release/src/frame/korvane"
[[ -x "$EXE" ]] || { echo "Build the program first (./run)."; exit 1; }

source "$ROOT/scripts/xsession.sh"
begin_x_session
start_x 1920x1080

printf 'G21\r\nG0 X10 Y10\r\nG1 X20 F100\r\n' >"$WORK/a.ngc"
beside=0
for ((i = 1; i <= RUNS; i++)); do
  rm -rf "$WORK/cfg" && mkdir -p "$WORK/cfg"
  KORVANE_REGISTRY="$WORK/cfg/registry.json" QT_SCALE_FACTOR=2 "$EXE" "$WORK/a.ngc" >/dev/null 2>&1 &
  APID=$!
  xdotool search --sync --onlyvisible --name '^Quillmark' >/dev/null
  sleep "$DELAY"
  xdotool key alt+e
  sleep 0.3
  xdotool key Return
  sleep 0.2
  xdotool key ctrl+Home Right
  sleep 1.5
  id=$(xdotool search --onlyvisible --name '^G Code Help' | head -n 1 || true)
  if [[ -z "$id" ]]; then
    echo "run $i: the G Code Help did not show"
  else
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ext=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //;s/ //g')
    IFS=, read -r l r t b <<<"$ext"
    fx=$((X - l)) fy=$((Y - t))
    where="elsewhere"
    if ((fx > 1300 && fy > 40)); then
      where="beside the speed bar"
      beside=$((beside + 1))
    fi
    echo "run $i: frame at $fx,$fy, client $X,$Y ${WIDTH}x${HEIGHT}: $where"
  fi
  kill "$APID" 2>/dev/null || true
  wait "$APID" 2>/dev/null || true
done
echo "$beside of $RUNS beside the speed bar"
