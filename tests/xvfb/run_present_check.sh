#!/usr/bin/env bash
# Runs a window check (the present check, the movie check) in a real SDL
# window on a private Xvfb screen.
# Usage: run_present_check.sh <check binary> <folder for screenshots>
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (./build.sh installs it)" >&2; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" env -u SDL_VIDEODRIVER -u QUILVE_HEADLESS "$1" "$2"
