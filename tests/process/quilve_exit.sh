#!/usr/bin/env bash
# quilve's exit code and what it says, without a display: a file-size limit at
# the system-data write on exit is reported (not a SIGXFSZ death) and the old
# file kept; a damaged compiled scenario ends start-up with its box; compile
# runs end with the compile's result and one line pointing at compile.log.
# Usage: quilve_exit.sh <quilve> <quilve-demo> <demo sources> <scratch folder>
set -uo pipefail
quilve=$1 demo_tool=$2 sources=$3 folder=$4
rm -rf "$folder"
"$demo_tool" "$sources" "$folder" >/dev/null || exit 1
cp "$quilve" "$folder/quilve"
cd "$folder"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset QUILVE_HEADLESS
fail() { echo "FAIL: $*"; cat run.log 2>/dev/null; exit 1; }

# Plays until asked to end (SDL turns SIGTERM into closing the window).
play() {
  local limit=$1
  ( [ "$limit" = none ] || ulimit -f "$limit"; exec ./quilve ) >run.log 2>&1 &
  local pid=$!
  sleep 2
  kill -TERM "$pid" 2>/dev/null
  local rc=0
  wait "$pid" || rc=$?
  echo "$rc"
}

rc=$(play none)
[ "$rc" -eq 0 ] || fail "a plain run ended with $rc"
[ "$(stat -c %s tv2_system.dat)" -eq 62728 ] || fail "tv2_system.dat was not written at exit"
cp tv2_system.dat before.dat

rc=$(play 40)  # 40 KiB: less than the system data
[ "$rc" -eq 1 ] || fail "a full disk at exit ended with $rc (153 is death by SIGXFSZ)"
grep -q "tv2_system.dat" run.log || fail "the failed write was not reported"
cmp -s tv2_system.dat before.dat || fail "the old tv2_system.dat was not kept"
[ ! -e tv2_system.dat.tmp ] || fail "the temporary was left behind"

cp tv2_sce.dat good_sce.dat
head -c 100 /dev/urandom >tv2_sce.dat
rc=0
timeout 30 ./quilve >run.log 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "a damaged tv2_sce.dat ended with $rc"
grep -q "tv2_sce.dat" run.log || fail "the damaged tv2_sce.dat was not reported"
cp good_sce.dat tv2_sce.dat

cp tv2_sce.txt good_sce.txt
printf 'Goto nowhere\n' >tv2_sce.txt
for number in 2 3; do
  rc=0
  timeout 60 ./quilve "$number" >run.log 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "quilve $number with a failing compile ended with $rc"
  [ "$(grep -c 'compile.log holds the details' run.log)" -eq 1 ] || fail "quilve $number did not point at compile.log once"
done
cp good_sce.txt tv2_sce.txt
cp good_sce.dat tv2_sce.dat
for number in 2 4; do
  rc=0
  timeout 60 ./quilve "$number" >run.log 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "quilve $number with a good compile ended with $rc"
  ! grep -q 'compile.log holds the details' run.log || fail "quilve $number reported a failure"
done
echo ok
