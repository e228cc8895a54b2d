#!/usr/bin/env bash
# Builds the fuzz targets with Clang, libFuzzer and the sanitizers in build/fuzz, then runs each
# for SECONDS (default 15) as the tests labelled "fuzz" (tests/fuzz/CMakeLists.txt says what a
# run keeps and where).
#   fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# shellcheck source=scripts/compiler_cache.sh
source scripts/compiler_cache.sh

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_FUZZ=ON -DVARNHOLT_QT=OFF -DVARNHOLT_BENCH=OFF \
  -DVARNHOLT_FUZZ_SECONDS="${1:-15}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_targets
ctest --test-dir "$build" -L fuzz --output-on-failure -j "$(nproc)"
