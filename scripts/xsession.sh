# Sourced by the scripts that try the program under a real X server with a window
# manager. begin_x_session installs the X tools they use when missing, makes a work
# folder WORK and, when the script exits, ends the program started (APID), the X
# server and the window manager and removes WORK. start_x WxH starts Xvfb on a free
# display with that screen and openbox on it, exports DISPLAY and sets XPID and
# WMPID; stop_x ends both.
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
