#!/bin/sh
# sanitizer_env.sh: runs a test of the sanitizer build (the fuzz tree) with
# the sanitizers' options. LeakSanitizer ignores only what libdbus holds under
# SDL's X11 driver; UBSan stops at its first finding. Windows present through
# SDL's software path: Mesa's GL driver is unloaded before the leak check and
# leaves blocks that no suppression can name.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# The kill test's figures come from the plain build; here a quarter of its
# trials keeps the sanitizer run short.
export QUILVE_KILL_TRIALS="${QUILVE_KILL_TRIALS:-50}"
exec "$@"
