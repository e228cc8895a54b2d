#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: as built for users, and with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; then fuzzes
# the readers of the program's files for about a minute; last, the Windows program, cross-built,
# with its probes for timing by hand and its tests under Wine on a virtual display. It fails too
# when the run changed the modes or owners of the machine's shared places.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Whatever the tests end in, the machine outside their folders is as it was.
machine=$(mktemp)
trap 'status=$?; scripts/machine-unchanged.sh check "$machine" || status=1; rm -f "$machine"; exit $status' EXIT
scripts/machine-unchanged.sh note "$machine"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

jobs=$(nproc)
scripts/build.sh release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"
scripts/build.sh sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
scripts/fuzz.sh
scripts/build.sh windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVARNHOLT_BENCH=ON \
  -DCMAKE_BUILD_TYPE=Release
scripts/virtual-display.sh ctest --test-dir build/windows --output-on-failure
