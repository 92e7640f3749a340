#!/usr/bin/env bash
# quilve on a private Xvfb screen: its 1024x768 window opens with the caption,
# a second copy in the same folder ends at once, and closing the window ends
# the program with exit code 0.
# Usage: quilve_window.sh <quilve> <close_window> <scratch folder> [<quilve-demo> <demo sources>]
# (with the last two the scratch folder becomes a demo game folder, so start-up
# finds a compiled scenario and reaches the main loop)
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
close=$(realpath "$2")
rm -rf "$3"
mkdir -p "$3"
if [ $# -ge 5 ]; then "$4" "$5" "$3"; fi
cp "$1" "$3/quilve"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  title="ＱＵＩＬＶＥ　Ver 1.00"
  ./quilve >quilve.log 2>&1 & pid=$!
  info=""
  for _ in $(seq 300); do
    info=$(xwininfo -root -tree | grep -F "\"$title\"" || true)
    [ -n "$info" ] && break
    sleep 0.1
  done
  echo "window: $info"
  fail() { echo "FAIL: $*"; cat quilve.log; kill "$pid" 2>/dev/null; exit 1; }
  [ -n "$info" ] || fail "no window titled $title"
  case "$info" in *" 1024x768+"*) ;; *) fail "window is not 1024x768" ;; esac
  rc=0
  timeout 10 ./quilve || rc=$?
  [ "$rc" -eq 0 ] || fail "second copy did not end at once (exit $rc)"
  [ "$(xwininfo -root -tree | grep -cF "\"$title\"")" -eq 1 ] || fail "second copy opened a window"
  "$close" "Ver 1.00" || fail "close request not delivered"
  rc=0
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after closing"
  echo "ok"
' _ "$3" "$close"
