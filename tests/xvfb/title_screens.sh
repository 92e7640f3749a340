#!/usr/bin/env bash
# The play-data screen, the CG gallery and the music room in the generated demo
# game on a private Xvfb screen, driven with xdotool and checked by screenshot.
# The engine starts as quilve does and hands over as the title would: a new
# game reaches the demo's block that dates the story and shows three pictures,
# key D opens play data; the next run opens the gallery, which has kept the
# pictures in tv2_system.dat; the last the music room.
# Usage: title_screens.sh <xvfb_screen_open> <quilve-demo> <demo sources> <close_window> <scratch folder>
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed (./build.sh installs it)" >&2; exit 1; }
close=$(realpath "$4")
rm -rf "$5"
"$2" "$3" "$5" >/dev/null
cp "$1" "$5/xvfb_screen_open"
exec xvfb-run -a -s "-screen 0 1024x768x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  pid=""
  fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
  # Starts the engine on a scene with its return scene and waits for the window.
  start() {
    ./xvfb_screen_open "$1" "$2" >>run.log 2>&1 & pid=$!
    wid=""
    for _ in $(seq 300); do
      wid=$(xdotool search --name "Ver 1.00" 2>/dev/null | head -1 || true)
      [ -n "$wid" ] && break
      kill -0 "$pid" 2>/dev/null || fail "the engine ended before its window opened"
      sleep 0.1
    done
    [ -n "$wid" ] || fail "no window"
    sleep 1.5
  }
  stop() {
    "$close" "Ver 1.00" || fail "close request not delivered"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
    wait "$pid" || fail "exit code $? after closing"
    pid=""
  }
  # A press held as a hand holds it: a release in the same wake-up as the
  # press would clear the click before a frame reads it.
  click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.5; }
  hover() { xdotool mousemove "$1" "$2"; sleep 0.6; }
  key() { xdotool windowfocus "$wid"; xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 1.2; }
  shot() { import -window root "$1"; }
  # The colour at (x, y) of a screenshot as RRGGBB.
  pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info: |
      { read -r r g b; printf "%02X%02X%02X" "$r" "$g" "$b"; }
  }
  # The screenshot shows RRGGBB at (x, y), give or take 12 a channel.
  expect() {
    local got want=$4
    got=$(pixel "$1" "$2" "$3")
    for shift in 16 8 0; do
      local a=$(( (0x$got >> shift) & 255 )) b=$(( (0x$want >> shift) & 255 ))
      [ $(( a > b ? a - b : b - a )) -le 12 ] || fail "$1 at $2,$3: $got, not $want ($5)"
    done
    echo "ok: $5"
  }

  # A new game as far as the pictures; key D opens the play data.
  start 7 1
  # Pages type slowly and a click counts only on a typed page: read on, look
  # at the play data, and go back to the story until the block has run.
  dated=""
  for _ in $(seq 15); do
    click 500 400
    sleep 1
    key d
    hover 500 300
    shot play_data.png
    [ "$(pixel play_data.png 560 210)" = F4F0E8 ] && { dated=1; break; }
    key Escape
  done
  [ -n "$dated" ] || fail "the story never dated the calendar"
  expect play_data.png 560 210 F4F0E8 "the calendar of the story month"
  expect play_data.png 377 499 F0C030 "medal 1 earned"
  expect play_data.png 358 636 305080 "icon 1 lit"
  expect play_data.png 401 636 202830 "icon 2 unlit"
  hover 370 630
  shot play_data_preview.png
  expect play_data_preview.png 100 60 162840 "the profile preview of icon 1"
  click 370 630
  shot play_data_profile.png
  expect play_data_profile.png 300 400 F8F4F0 "the open profile page"
  # Back to the story, past the block'"'"'s other two pictures.
  key Escape
  for _ in $(seq 6); do click 500 400; sleep 1.5; done
  stop
  [ -s tv2_system.dat ] || fail "no tv2_system.dat after the first run"

  # The gallery: groups of 3, 2 and 1 pictures; 3 of 6 seen.
  start 8 1
  hover 10 700
  shot cg_gallery.png
  expect cg_gallery.png 538 151 1F2833 "the third group locked"
  hover 600 180
  shot cg_gallery_hover.png
  expect cg_gallery_hover.png 538 151 283038 "the locked tile whole under the hover"
  click 154 150
  shot cg_viewer.png
  expect cg_viewer.png 500 20 000000 "the viewer: black above the picture"
  expect cg_viewer.png 500 60 80C0F0 "the sea by day"
  click 500 400
  shot cg_viewer_next.png
  expect cg_viewer_next.png 500 60 C06040 "the sea in the evening, the next seen picture"
  key Escape
  hover 12 700
  shot cg_gallery_back.png
  expect cg_gallery_back.png 538 151 1F2833 "back on the grid"
  stop

  # The music room: the row clicked plays.
  start 10 1
  click 700 190
  shot music_room.png
  expect music_room.png 700 190 408020 "row 3 playing"
  hover 700 250
  shot music_room_hover.png
  expect music_room_hover.png 700 250 305060 "row 5 hovered"
  expect music_room_hover.png 700 190 408020 "row 3 still playing"
  stop
  echo "ok"
' _ "$5" "$close"
