#!/usr/bin/env bash
# build.sh play | test: installs what is missing, builds into build/, then plays
# the demo game or runs every test: the plain build's, then (with clang) the
# same tests under ASan and UBSan in build/fuzz beside every fuzz target, run
# for QUILVE_FUZZ_SECONDS each (30 by default), all in parallel.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  xvfb xauth x11-utils xdotool imagemagick libx11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # Through env: sudo drops the caller's environment, and a debconf prompt would hang CI.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

export QUILVE_FUZZ_SECONDS=${QUILVE_FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 4)

configure_main() {
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
}

build_main() {
  configure_main
  cmake --build "$root/build" -j"$jobs"
}

# What playing needs: the engine and the demo generator, no tests.
build_play() {
  configure_main
  cmake --build "$root/build" -j"$jobs" --target quilve quilve-demo
}

build_fuzz() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Release -DQUILVE_FUZZ=ON >/dev/null
  cmake --build "$root/build/fuzz" -j"$jobs"
}

make_demo() {
  local demo="$root/build/demo"
  if [ ! -x "$root/build/quilve-demo" ]; then
    echo "build.sh: the demo generator build/quilve-demo was not built; no demo game to play" >&2
    exit 1
  fi
  mkdir -p "$demo"
  "$root/build/quilve-demo" "$root/demo" "$demo"
  cp "$root/build/quilve" "$demo/quilve"
}

case "${1:-}" in
  play)
    ensure_packages
    build_play
    make_demo
    cd "$root/build/demo"
    exec ./quilve "${@:2}"
    ;;
  test)
    ensure_packages
    build_main
    make_demo
    (cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 600)
    if command -v clang++ >/dev/null; then
      build_fuzz
      (cd "$root/build/fuzz" && ctest --output-on-failure -j"$jobs" --timeout 900)
    fi
    ;;
  *)
    echo "usage: ./build.sh play | test" >&2
    exit 2
    ;;
esac
