#!/usr/bin/env bash
# Builds the Windows packages of Varnholt: build/windows-release/varnholt-VERSION-win64.zip (the
# program and how to use it) and varnholt-VERSION-win64.exe (the installer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/windows-release -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/windows-release --target varnholt
(cd build/windows-release && cpack >/dev/null)
ls -1 "$PWD"/build/windows-release/varnholt-*-win64.{zip,exe}
