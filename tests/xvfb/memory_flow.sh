#!/usr/bin/env bash
# The flow chart and the recollection in a real window on a private Xvfb
# screen, driven as a player drives them, checked on screenshots. A new game
# is read until the demo's recollection block has marked replay scene 0 and
# flow node 20; Y opens the flow chart (the node marked, its cover lifted,
# the current node blinking, its preview under the mouse); Esc goes back. A
# second start opens the recollection as the title does: scene 0's thumbnail
# and text, a replay of it on the game screen, and the recollection again
# when the replayed scene ends.
# Usage: memory_flow.sh <xvfb_quilve_at> <quilve-demo> <demo sources> <close_window> <scratch folder>
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
close=$(realpath "$4")
rm -rf "$5"
"$2" "$3" "$5" >/dev/null
cp "$1" "$5/quilve_at"
# The game screen loads the confirm box's sheet; until the demo draws one, any
# picture stands in (no box is opened here).
[ -e "$5/cg/p_MsgBox.vxp" ] || cp "$5/cg/p_memory.vxp" "$5/cg/p_MsgBox.vxp"
exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  pid=""
  fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
  start() {
    ./quilve_at "$1" >"run_$1.log" 2>&1 & pid=$!
    wid=""
    for _ in $(seq 300); do
      wid=$(xdotool search --name "Ver 1.00" 2>/dev/null | head -1 || true)
      [ -n "$wid" ] && break
      sleep 0.1
    done
    [ -n "$wid" ] || fail "no window ($1)"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    sleep 1
  }
  finish() {
    "$close" "Ver 1.00" || fail "close request not delivered"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
    local rc=0
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc after closing"
    pid=""
  }
  shoot() { import -window root -depth 8 "$1" || fail "no screenshot"; shot=$1; }
  # The pixel at a window point of the last screenshot, as RRGGBB.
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
  # The brightest channel value (0..255) of a window rectangle.
  brightest() {
    convert "$shot" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage -format "%[fx:int(255*maxima)]" info:
  }
  # A press held as a hand holds it, so the frame sees it before the release.
  click() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3; }
  press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.5; }

  # Sheet colours as they reach the window.
  marker=E0A030; lit_marker=FFFF80; socket=707070; cover=303030; label=203048
  floor=403020; locked=383838; status_bar=203048

  start game
  for _ in $(seq 80); do
    [ -e tv2_system.dat ] && break  # the replay marker saves the system data
    click 500 400
    kill -0 "$pid" 2>/dev/null || fail "quilve ended"
  done
  [ -e tv2_system.dat ] || fail "the recollection block was never reached"
  click 500 400
  press y
  shoot flow.png
  expect 515 186 $label "the cover over node 20'\''s label lifted"
  expect 515 246 $cover "the cover over node 21'\''s label"
  expect 500 246 $socket "node 21 not reached"
  expect 306 436 $marker "the branch node (flag 173) reached"
  # Screenshots at uneven times, so they cannot all fall in one phase.
  lit=0 hidden=0
  for i in $(seq 10); do
    shoot "blink$i.png"
    if near "$(pixel 500 186)" $lit_marker; then lit=$((lit + 1)); else hidden=$((hidden + 1)); fi
    sleep "0.$((RANDOM % 9 + 1))"
  done
  [ "$lit" -gt 0 ] && [ "$hidden" -gt 0 ] || fail "node 20 does not blink (lit $lit, hidden $hidden of 10)"
  xdotool mousemove $((X + 500)) $((Y + 186)); sleep 0.5
  shoot flow_preview.png
  expect 962 115 0C0C18 "node 20'\''s preview"
  press Escape
  shoot back.png
  expect 700 8 $status_bar "the game screen again"
  finish

  start memory
  shoot memory.png
  expect 162 221 $floor "scene 0'\''s thumbnail"
  expect 296 192 $locked "scene 1 locked"
  [ "$(brightest 64 558 600 100)" -lt 100 ] || fail "text shown with nothing under the mouse"
  xdotool mousemove $((X + 162)) $((Y + 192)); sleep 0.5
  shoot memory_hover.png
  [ "$(brightest 64 558 600 100)" -gt 200 ] || fail "no text for scene 0 under the mouse"
  click 162 192
  shoot replay.png
  expect 500 400 000000 "the replay on a black picture"
  expect 700 8 $status_bar "the replay'\''s status bar"
  back=0
  for _ in $(seq 30); do
    click 500 400
    shoot replay_end.png
    if near "$(pixel 162 221)" $floor; then back=1; break; fi
    kill -0 "$pid" 2>/dev/null || fail "quilve ended"
  done
  [ "$back" -eq 1 ] || fail "the replay never came back to the recollection"
  finish
  echo "ok"
' _ "$5" "$close"
