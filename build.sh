#!/usr/bin/env bash
# build.sh play | test: installs what is missing, builds into build/, then plays
# the demo game or runs every test.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  xvfb xauth x11-utils imagemagick libx11-dev xdotool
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

export QUILVE_FUZZ_SECONDS=${QUILVE_FUZZ_SECONDS:-5}
jobs=$(nproc 2>/dev/null || echo 4)

# With target names, only those (and what they link) are built.
build_main() {
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j"$jobs" ${1:+--target "$@"}
}

build_fuzz() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Release -DQUILVE_FUZZ=ON >/dev/null
  cmake --build "$root/build/fuzz" -j"$jobs"
}

make_demo() {
  local demo="$root/build/demo"
  mkdir -p "$demo"
  if [ -x "$root/build/quilve-demo" ]; then
    "$root/build/quilve-demo" "$root/demo" "$demo"
  fi
  cp "$root/build/quilve" "$demo/quilve"
}

case "${1:-}" in
  play)
    ensure_packages
    # Playing needs the engine and the demo generator, not the tests.
    build_main quilve quilve-demo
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
      (cd "$root/build/fuzz" && ctest --output-on-failure -j"$jobs")
    fi
    ;;
  *)
    echo "usage: ./build.sh play | test" >&2
    exit 2
    ;;
esac
