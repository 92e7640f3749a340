#!/usr/bin/env bash
# `quilve 6` in a generated demo game folder on a private Xvfb screen, driven
# with xdotool: three windows open (the game, the FLAG WINDOW, the
# running-scenario window); a click on a global flag's value field, typing and
# SET change the flag, on the screen (the window matches the headless picture
# pixel for pixel) and in tv2_system.dat at exit; closing the FLAG WINDOW
# keeps the game running and writes its settings file; closing the game
# closes the other window and writes its file.
# Usage: quilve_debug_windows.sh <quilve> <quilve-demo> <demo sources> <close_window> <debug_window_check> <scratch folder>
set -euo pipefail
for tool in xvfb-run xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (./build.sh installs it)" >&2; exit 1; }
done
close=$(realpath "$4")
check=$(realpath "$5")
rm -rf "$6"
"$2" "$3" "$6" >/dev/null
cp "$1" "$6/quilve"
exec xvfb-run -a -s "-screen 0 1920x1080x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS bash -c '
  set -u
  cd "$1"
  close=$2
  check=$3
  game="ＱＵＩＬＶＥ　Ver 1.00"
  flags="FLAG WINDOW"
  scene="実行中のシナリオ表示"
  ./quilve 6 >quilve.log 2>&1 & pid=$!
  # SIGKILL: a program still closing when the X server goes can hang in its exit.
  fail() { echo "FAIL: $*"; grep -v ^ALSA quilve.log; kill -9 "$pid" 2>/dev/null; exit 1; }
  listed() { xwininfo -root -tree | grep -F "\"$1\"" || true; }
  for _ in $(seq 300); do
    [ -n "$(listed "$game")" ] && [ -n "$(listed "$flags")" ] && [ -n "$(listed "$scene")" ] && break
    kill -0 "$pid" 2>/dev/null || fail "quilve ended before its windows opened"
    sleep 0.1
  done
  for t in "$game" "$flags" "$scene"; do
    info=$(listed "$t")
    [ -n "$info" ] || fail "no window titled $t"
    echo "window: $info"
  done
  case "$(listed "$scene")" in *" 640x430+800+10 "*) ;; *) fail "the running-scenario window is not 640x430 at 800,10" ;; esac
  case "$(listed "$flags")" in *" 699x197+"*) ;; *) fail "the FLAG WINDOW does not open at half height" ;; esac
  sleep 0.5
  import -window root shot_opened.png
  win=$(xdotool search --name "^$flags\$" | head -1)
  [ -n "$win" ] || fail "xdotool finds no FLAG WINDOW"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
  click 466 172                      # Global表示/非表示: the whole window
  case "$(listed "$flags")" in *" 699x394+"*) ;; *) fail "the height button did not double the window" ;; esac
  click $((41 + 17)) $((201 + 7 * 18 + 8))   # global flag 7 value field
  xdotool type --delay 60 4321
  sleep 0.3
  import -window root shot_typed.png
  click 520 263                      # the global row SET
  sleep 0.3
  "$check" window "$X" "$Y" 7 4321 shot_set.ppm || fail "the FLAG WINDOW does not show g7 = 4321 as it should"
  kill -0 "$pid" 2>/dev/null || fail "quilve ended"
  "$close" "$flags" || fail "close request for the FLAG WINDOW not delivered"
  for _ in $(seq 50); do [ -z "$(listed "$flags")" ] && break; sleep 0.1; done
  [ -z "$(listed "$flags")" ] || fail "the FLAG WINDOW did not close"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "closing the FLAG WINDOW ended the game"
  [ -n "$(listed "$game")" ] || fail "closing the FLAG WINDOW closed the game window"
  [ "$(cat FlagDebugWindowSetting.ini)" = "$(printf "%d\r\n%d" "$X" "$Y")" ] || fail "FlagDebugWindowSetting.ini: $(cat -A FlagDebugWindowSetting.ini 2>&1)"
  [ ! -e SceDebugWindowSetting.ini ] || fail "SceDebugWindowSetting.ini written before the game closed"
  "$close" "Ver 1.00" || fail "close request for the game not delivered"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after closing"
  [ "$(cat SceDebugWindowSetting.ini)" = "$(printf "800\r\n10")" ] || fail "SceDebugWindowSetting.ini: $(cat -A SceDebugWindowSetting.ini 2>&1)"
  value=$("$check" global-flag "$PWD/" 7) || fail "tv2_system.dat unreadable"
  [ "$value" = 4321 ] || fail "global flag 7 is $value in tv2_system.dat"
  echo "ok"
' _ "$6" "$close" "$check"
