# Sourced by the scripts that try the program under a real X server with a window
# manager. begin_x_session installs the X tools they use when missing, makes a work
# folder WORK and, when the script exits, ends the program started (APID), the X
# server and the window manager and removes WORK. start_x WxH starts Xvfb on a free
# display with that screen and openbox on it, exports DISPLAY and sets XPID and
# WMPID; stop_x ends both. The functions after them serve the scripts that start the
# editor (EXE) on a program the Trace cannot read and look at its windows' stacking.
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
# Trace cannot read (it opens the Error Report).
start_editor() {
  kill "${APID:-}" 2>/dev/null || true
  wait "${APID:-}" 2>/dev/null || true
  rm -rf "$WORK/cfg" && mkdir -p "$WORK/cfg"
  printf 'G1 X1.2.3 Y0 F100\r\nG0 X10 Y10\r\n' >"$WORK/a.ngc"
  KORVANE_REGISTRY="$WORK/cfg/registry.json" "$EXE" "$WORK/a.ngc" >/dev/null 2>&1 &
  APID=$!
  xdotool search --sync --onlyvisible --name '^Quillmark' >/dev/null
  sleep 1
}
