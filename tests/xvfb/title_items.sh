#!/usr/bin/env bash
# The real quilve in the demo folder on a private Xvfb screen: from the title a
# click on each of its items for the play data, the CG gallery, the
# recollection and the music room opens that screen, and Esc brings the title
# back, checked on screenshots.
# Usage: title_items.sh <quilve> <quilve-demo> <demo sources> <scratch folder>
set -euo pipefail
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
rm -rf "$4"
"$2" "$3" "$4" >/dev/null
cp "$1" "$4/quilve"
exec xvfb-run -a -s "-screen 0 1024x768x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  ./quilve >quilve.log 2>&1 & pid=$!
  # A program left behind would keep the folder claimed as running.
  stop() { kill "$pid" 2>/dev/null; sleep 1; kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  fail() { echo "FAIL: $*"; grep -v "^ALSA" quilve.log; stop; exit 1; }
  w=""
  for _ in $(seq 200); do
    w=$(xdotool search --name "Ver 1.00" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window"
  xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
  xdotool windowfocus "$w" >/dev/null 2>&1 || true
  press() { xdotool keydown --window "$w" "$1"; sleep 0.15; xdotool keyup --window "$w" "$1"; }
  click() {
    xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3
    xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
  }
  pixel() { import -window root shot.png && convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
  # Waits up to about 8 s for the colour at (x, y).
  until_shows() {
    for _ in $(seq "${4:-16}"); do
      [ "$(pixel "$1" "$2")" = "$3" ] && return 0
      sleep 0.5
    done
    return 1
  }
  title_sky="srgb(29,30,83)"
  # The logo and the warning come first.
  for _ in $(seq 40); do
    [ "$(pixel 20 20)" = "$title_sky" ] && break
    sleep 0.5
  done
  [ "$(pixel 20 20)" = "$title_sky" ] || fail "the title never showed"
  # Item row, a point of the screen it opens and its colour there: play data
  # (the way-back button), the gallery and the recollection (their lit first
  # page tab), the music room (its stop button).
  for item in "364 916 730 srgb(80,96,128) play_data" "430 240 38 srgb(224,160,48) cg_gallery" \
              "478 240 38 srgb(64,208,64) memory" "526 860 42 srgb(80,96,128) music_room"; do
    set -- $item
    click 100 "$1"
    until_shows "$2" "$3" "$4" || fail "the title item at row $1 did not open $5"
    cp shot.png "$5.png"
    xdotool mousemove --window "$w" 1010 760
    # A key that arrives while the opening transition still runs is dropped
    # with it, as a player pressing early would find: press again.
    back=""
    for _ in 1 2 3 4; do
      press Escape
      until_shows 20 20 "$title_sky" 6 && { back=1; break; }
    done
    [ -n "$back" ] || fail "Esc did not bring the title back from $5"
  done
  stop
  echo "ok"
' _ "$4"
