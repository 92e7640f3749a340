#!/usr/bin/env bash
# The demo game's map and action menu in a real window on a private Xvfb
# screen, played with the mouse and keys as a player would: the lines are
# clicked through to the map, a marker lights up under the mouse, the help
# opens and closes with Space, the marker is chosen, the action menu comes up
# with its first category open, an action is chosen and the game goes on.
# Checked on screenshots, which stay in the scratch folder (map.png, ...).
# Usage: menu_screens.sh <new-game quilve> <quilve-demo> <demo sources> <close_window> <scratch folder>
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed" >&2; exit 1; }
close=$(realpath "$4")
rm -rf "$5"
"$2" "$3" "$5"
cp "$1" "$5/quilve"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  ./quilve >quilve.log 2>&1 & pid=$!
  fail() { echo "FAIL: $*"; cat quilve.log; kill "$pid" 2>/dev/null; exit 1; }
  wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --name "Ver 1.00" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "window at $X,$Y"
  # The pixel at a window point of the last screenshot, as RRGGBB.
  shoot() { import -window root -depth 8 "$1" || fail "no screenshot"; shot=$1; }
  pixel() { convert "$shot" -format "%[hex:p{$((X + $1)),$((Y + $2))}]" info:; }
  # Within 2 per channel: masked copies may leave a channel one or two below.
  near() {
    local a=$((16#$1)) b=$((16#$2)) s
    for s in 0 8 16; do
      local d=$(( ((a >> s) & 255) - ((b >> s) & 255) ))
      [ "$d" -ge -2 ] && [ "$d" -le 2 ] || return 1
    done
  }
  expect() { local p; p=$(pixel "$1" "$2"); near "$p" "$3" || fail "$4: $p at $1,$2, expected $3"; }
  # A press held as a hand holds it, so the frame sees it before the release.
  click() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3; }
  press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.4; }
  # Clicks beside every button until the picture at a point is the expected one;
  # Down and Return answer a choice with its first answer on the way.
  click_until() {
    for _ in $(seq 200); do
      click 500 700
      shoot wait.png
      near "$(pixel "$1" "$2")" "$3" && return 0
      press Down
      press Return
      shoot wait.png
      near "$(pixel "$1" "$2")" "$3" && return 0
      kill -0 "$pid" 2>/dev/null || fail "quilve ended"
    done
    fail "$4 never came"
  }
  ground=96BE82  # the morning map, beside every area
  click_until 1000 200 $ground "the map"
  xdotool mousemove $((X + 674)) $((Y + 380)); sleep 0.5
  shoot map.png
  expect 652 339 FFFFFF "the hovered marker is lit"
  expect 430 380 466EDC "the other marker is not"
  press space
  shoot map_help.png
  expect 60 332 102040 "the help overlay"
  press space
  shoot map_closed.png
  expect 1000 200 $ground "the map again"
  click 674 380
  click_until 100 393 C8963C "the action menu with its first category open"
  xdotool mousemove $((X + 984)) $((Y + 96)); sleep 0.5
  shoot menu.png
  expect 400 650 081020 "the help line of the first item"
  click 984 96
  shoot after.png
  expect 400 650 203048 "the game screen after the action"
  kill -0 "$pid" 2>/dev/null || fail "quilve ended"
  "$close" "Ver 1.00" || fail "close request not delivered"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after closing"
  echo "ok"
' _ "$5" "$close"
