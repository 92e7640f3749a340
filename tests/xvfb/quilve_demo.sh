#!/usr/bin/env bash
# quilve in a generated demo game folder on a private Xvfb screen: the window
# opens, the scene table ticks until the window is closed, the program exits
# with code 0 and tv2_system.dat has been written.
# Usage: quilve_demo.sh <quilve> <quilve-demo> <demo sources> <close_window> <scratch folder>
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
close=$(realpath "$4")
rm -rf "$5"
"$2" "$3" "$5"
cp "$1" "$5/quilve"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  title="ＱＵＩＬＶＥ　Ver 1.00"
  fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
  [ ! -e tv2_system.dat ] || fail "tv2_system.dat exists before the run"
  ./quilve & pid=$!
  info=""
  for _ in $(seq 300); do
    info=$(xwininfo -root -tree | grep -F "\"$title\"" || true)
    [ -n "$info" ] && break
    kill -0 "$pid" 2>/dev/null || fail "quilve ended before its window opened"
    sleep 0.1
  done
  echo "window: $info"
  [ -n "$info" ] || fail "no window titled $title"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "quilve ended on its own"
  [ ! -e tv2_system.dat ] || fail "tv2_system.dat written before the window was closed"
  "$close" "Ver 1.00" || fail "close request not delivered"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after closing"
  [ -s tv2_system.dat ] || fail "tv2_system.dat was not written at exit"
  size=$(stat -c %s tv2_system.dat)
  [ "$size" -eq 62728 ] || fail "tv2_system.dat has $size bytes"
  echo "ok"
' _ "$5" "$close"
