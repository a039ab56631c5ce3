#!/usr/bin/env bash
# try_window_drag.sh [RUNS] [SCALE]: drags windows by their title bar under a real X
# server with a window manager (Xvfb + openbox): at SCALE 1 on a 1024x768 screen, at
# SCALE 2 on 1920x1080 with QT_SCALE_FACTOR=2 (both when SCALE is left out). Each run
# starts the program afresh (fresh settings) and opens one window: Find (Ctrl+F),
# Replace (Ctrl+R), the Speed Feed Calculator (F11 in an editor window) or Rotafex;
# it drags the window 80 px left and 60 px up, then 50 px right and 30 px down. The
# Speed Feed Calculator and Rotafex choose a Tool Type afterwards: they grow, with
# room to spare in the odd runs (they must stay), and in the even runs dragged to
# 20 px from the screen's right edge, where they must move left as far as keeps them
# on the screen, no further, and not up or down.
# Each line tells where the frame came after each step and whether it stayed where
# it was dropped (after growing: where it was, or as near as keeps it on the
# screen); the last lines count, for each window, the runs where every step held.
# Needs the Release build of korvane and rotafex (./run builds korvane;
# cmake --build build/release --target rotafex); installs the X packages it uses.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-5}"
SCALES="${2:-1 2}"
EXE="$ROOT/build/release/src/frame/korvane"
ROTAFEX="$ROOT/build/release/src/companions/rotafex/rotafex"
[[ -x "$EXE" && -x "$ROTAFEX" ]] || {
  echo "Build the program first: scripts/configure.sh build/release Release && cmake --build build/release --target korvane rotafex"
  exit 1
}

source "$ROOT/scripts/xsession.sh"
begin_x_session
printf 'G21\r\nG0 X10 Y10\r\nG1 X20 F100\r\n' >"$WORK/a.ngc"
printf '{"aliases":[{"name":"KORVDB","driver":"DBASE","params":"PATH:%s"}]}\n' \
  "$ROOT/resources/machine/DBase" >"$WORK/aliases.json"

# The frame of a window, in screen pixels: "x y width height".
frame_of() {
  local info ext l r t b
  info=$(xwininfo -id "$1")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //;s/ //g')
  IFS=, read -r l r t b <<<"$ext"
  awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print x - l, y - t, w + l + r, h + t + b}' <<<"$info"
}

# Drags the window's title bar by dx,dy in small steps, as a hand does.
drag() {
  local id=$1 dx=$2 dy=$3 x y w h sx sy s
  read -r x y w h < <(frame_of "$id")
  sx=$((x + w / 2)) sy=$((y + 8))
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  for s in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((sx + dx * s / 10)) $((sy + dy * s / 10))
    sleep 0.03
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 1
}

# Chooses the first entry of each choice of the Speed Feed Calculator up to a Tool
# Type: the window shows more fields and grows.
choose_tool_type() {
  local k
  for k in 1 2 3 4; do
    xdotool key alt+Down
    sleep 0.4
    xdotool key Down Return
    sleep 0.4
    xdotool key Tab
    sleep 0.2
  done
  xdotool key alt+Down
  sleep 0.4
  xdotool key Down Return
  sleep 1.2
}

# One run: opens the window, drags it twice and lets it grow. Prints a line and
# returns 0 when every step held.
try_window() {
  local which=$1 run=$2 scale=$3 sw=$4 sh=$5 title id x0 y0 x y w h dx ex ey ok=0 line grows=0
  [[ $which == SpeedFeed || $which == Rotafex ]] && grows=1
  rm -rf "$WORK/cfg" && mkdir -p "$WORK/cfg"
  export KORVANE_REGISTRY="$WORK/cfg/registry.json" KORVANE_ALIASES="$WORK/aliases.json" QT_SCALE_FACTOR="$scale"
  if [[ $which == Rotafex ]]; then
    "$ROTAFEX" >/dev/null 2>&1 &
    APID=$!
    title='^Speed Feed Calculator'
  else
    "$EXE" "$WORK/a.ngc" >/dev/null 2>&1 &
    APID=$!
    xdotool search --sync --onlyvisible --name '^Quillmark' >/dev/null
    sleep 1
    case $which in
    Find) xdotool key ctrl+f; title='^Find$' ;;
    Replace) xdotool key ctrl+r; title='^Replace$' ;;
    SpeedFeed) xdotool key F11; title='^Speed Feed Calculator' ;;
    esac
  fi
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "$title" | head -n 1 || true)
  if [[ -z "$id" ]]; then
    line="$which: did not show"
    ok=1
  else
    sleep 1
    read -r x0 y0 w h < <(frame_of "$id")
    line="$which: shown at $x0,$y0"
    drag "$id" -80 -60
    read -r x y w h < <(frame_of "$id")
    ex=$((x0 - 80)) ey=$((y0 - 60))
    line+="; dragged to $x,$y"
    [[ $x -eq $ex && $y -eq $ey ]] && line+=" (stayed)" || { line+=" (dropped at $ex,$ey)"; ok=1; }
    # The windows that grow go near the right edge in the even runs, where growing
    # must move them; in the odd runs they grow with room to spare.
    dx=50
    [[ $grows == 1 ]] && ((run % 2 == 0)) && dx=$((sw - 20 - x - w))
    ex=$((x + dx)) ey=$((y + 30))
    drag "$id" "$dx" 30
    read -r x y w h < <(frame_of "$id")
    line+="; again to $x,$y"
    [[ $x -eq $ex && $y -eq $ey ]] && line+=" (stayed)" || { line+=" (dropped at $ex,$ey)"; ok=1; }
    if [[ $grows == 1 ]]; then
      ex=$x ey=$y
      choose_tool_type
      read -r x y w h < <(frame_of "$id")
      # Where it was, or as near as keeps its frame on the screen.
      ((ex + w > sw)) && ex=$((sw - w))
      ((ey + h > sh)) && ey=$((sh - h))
      ((ex < 0)) && ex=0
      ((ey < 0)) && ey=0
      line+="; grown to ${w}x${h} at $x,$y"
      # At 2x the program knows the frame in whole logical pixels: one screen pixel
      # either way where it had to move.
      if [[ $x -eq $ex && $y -eq $ey ]] || { ((scale > 1)) && ((x - ex <= 1 && ex - x <= 1 && y - ey <= 1 && ey - y <= 1)); }; then
        line+=" (held)"
      else
        line+=" (wanted $ex,$ey)"
        ok=1
      fi
    fi
  fi
  kill "$APID" 2>/dev/null || true
  wait "$APID" 2>/dev/null || true
  echo "$line"
  return $ok
}

summary=()
for scale in $SCALES; do
  if [[ $scale == 2 ]]; then sw=1920 sh=1080; else sw=1024 sh=768; fi
  start_x "${sw}x${sh}"
  for which in Find Replace SpeedFeed Rotafex; do
    held=0
    for ((i = 1; i <= RUNS; i++)); do
      echo -n "${scale}x run $i: "
      if try_window "$which" "$i" "$scale" "$sw" "$sh"; then held=$((held + 1)); fi
    done
    summary+=("${scale}x $which: $held of $RUNS stayed where dropped")
  done
  stop_x
done
printf '%s\n' "${summary[@]}"
