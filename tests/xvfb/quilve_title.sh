#!/usr/bin/env bash
# The demo game in the real quilve on a private Xvfb screen, checked against
# the frames of the same game played headless: after the logo and warning the
# title shows; the mouse over new game lights it; a click starts the game and
# its first page shows; one more click reads on to the next line. Screenshots are cut to the window and compared pixel
# for pixel.
# Usage: quilve_title.sh <quilve> <quilve-demo> <demo sources> <demo_frames> <close_window> <scratch folder>
set -euo pipefail
for tool in xvfb-run xdotool import compare xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (./build.sh installs it)" >&2; exit 1; }
done
quilve=$(realpath "$1"); generator=$(realpath "$2"); sources=$(realpath "$3")
frames=$(realpath "$4"); close=$(realpath "$5"); scratch=$6
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
"$generator" "$sources" "$scratch/game" >/dev/null
cp "$quilve" "$scratch/game/quilve"
cp -r "$scratch/game" "$scratch/headless"
mkdir -p "$scratch/want"
QUILVE_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$frames" "$scratch/headless" "$scratch/want"

exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS SDL_AUDIODRIVER=dummy bash -c '
  set -u
  scratch=$1
  close=$2
  cd "$scratch/game"
  title="ＱＵＩＬＶＥ　Ver 1.00"
  # A program left behind would hold the folder'"'"'s single-instance claim.
  fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; sleep 1; kill -9 "$pid" 2>/dev/null; exit 1; }
  ./quilve >quilve.log 2>&1 & pid=$!
  info=""
  for _ in $(seq 300); do
    info=$(xwininfo -name "$title" 2>/dev/null || true)
    [ -n "$info" ] && break
    sleep 0.1
  done
  [ -n "$info" ] || fail "no window titled $title"
  x=$(echo "$info" | sed -n "s/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p")
  y=$(echo "$info" | sed -n "s/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p")
  echo "window at $x,$y"
  # Waits until the window shows the wanted frame; the last difference is reported.
  expect() {
    local want=$scratch/want/$1.ppm got=$scratch/$1.png diff="" 
    for _ in $(seq "$2"); do
      import -window root -crop "1024x768+$x+$y" +repage "$got"
      diff=$(compare -metric AE "$want" "$got" null: 2>&1 || true)
      [ "$diff" = "0" ] && { echo "$1: as the headless run shows it"; return 0; }
      # Off the wait cursor 1.2 s cycle, so successive looks meet each of its levels.
      sleep 0.37
    done
    fail "$1: $diff pixels differ from the headless frame (see $got and $want)"
  }
  # The logo stands 3 s and the warning 8 s.
  expect title 120
  xdotool mousemove $((x + 100)) $((y + 286))
  expect title_lit 40
  # Pressed and released as a hand does: a press and release in one batch of
  # messages would reach no frame.
  click() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
  click
  expect page 40
  # Reading on: the next line.
  click
  expect next_page 40
  "$close" "Ver 1.00" || fail "close request not delivered"
  timeout 10 tail --pid="$pid" -f /dev/null || fail "still running after the close request"
  wait "$pid" || fail "exit code $? after closing"
  echo "ok"
' _ "$scratch" "$close"
