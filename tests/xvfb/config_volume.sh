#!/usr/bin/env bash
# The configuration and volume screens in the demo game on a private Xvfb
# screen, driven with xdotool as a player would and checked on screenshots:
# C opens the configuration page (from the title or the game alike), a click
# selects a text speed, V leads on to the volume page, a click turns a test
# on, and Esc leaves the volume page again.
# Usage: config_volume.sh <quilve> <quilve-demo> <demo sources> <scratch folder>
set -euo pipefail
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
rm -rf "$4"
"$2" "$3" "$4"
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
  # A key held for a moment, so that the press and the release reach different frames.
  press() { xdotool keydown --window "$w" "$1"; sleep 0.15; xdotool keyup --window "$w" "$1"; }
  click() {
    xdotool mousemove --window "$w" "$1" "$2"; sleep 0.3
    xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.3
    # Away again, so the screenshot shows the state rather than the lit button.
    xdotool mousemove --window "$w" 1010 760; sleep 0.5
  }
  pixel() { import -window root shot.png && convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
  # The selected window-mode button of the configuration page, the caption
  # panel of the volume page, the lit test button.
  config_green="srgb(48,144,64)"
  volume_panel="srgb(16,28,48)"
  test_on="srgb(64,208,64)"
  # The logo and the title take a few seconds; the game screen none.
  shown=""
  for _ in $(seq 40); do
    press c
    sleep 1
    [ "$(pixel 44 191)" = "$config_green" ] && { shown=1; break; }
  done
  [ -n "$shown" ] || fail "C never opened the configuration page"
  cp shot.png config.png
  click 455 594
  [ "$(pixel 404 580)" = "$config_green" ] || fail "the text-speed preset did not show as selected"
  press v
  sleep 4
  [ "$(pixel 600 60)" = "$volume_panel" ] || fail "V did not open the volume page"
  cp shot.png volume.png
  click 337 204
  [ "$(pixel 305 198)" = "$test_on" ] || fail "the music test did not turn on"
  press Escape
  sleep 2
  [ "$(pixel 600 60)" != "$volume_panel" ] || fail "Esc did not leave the volume page"
  stop
  echo "ok"
' _ "$4"
